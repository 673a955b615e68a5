// SPDX-License-Identifier: GPL-3.0-or-later
// The chapters beside one chapter in its comic's folder, for turning to the one before or after.
#pragma once

#include <string>

// The chapter `step` places (-1 before, +1 after) from `chapterPath` among the chapters of its
// parent folder: folders holding a picture and .cbz files, in name order (NameBefore). A folder
// and an archive of the same name count once, as the archive. "" when there is none. UTF-8 paths.
std::string NeighbourChapter(const std::string& chapterPath, int step);
