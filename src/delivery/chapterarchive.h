// SPDX-License-Identifier: GPL-3.0-or-later
// Packs a downloaded chapter folder into one CBZ archive beside it.
#pragma once

#include "delivery/comicinfo.h"

#include <string>
#include <vector>

// The archive of a chapter folder (GBK path, no trailing "/"): the folder's path + ".cbz".
std::string ChapterArchivePath(const std::string& chapterFolder);

// Packs the pictures of one chapter, stored under `pictureNames` (in page order) in
// `chapterFolder`, into ChapterArchivePath(chapterFolder): ComicInfo.xml first (`info` with the
// pictures' sizes filled in), then the pictures, stored. Writes nothing and returns false while a
// picture is missing. Once the archive is in place the pictures are removed, and the folder too
// when that leaves it empty. Throws FileError when the archive cannot be written; the pictures
// stay then, so a later run can try again.
bool ArchiveChapter(const std::string& chapterFolder, const std::vector<std::string>& pictureNames, ComicInfo info);
