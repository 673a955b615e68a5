// SPDX-License-Identifier: GPL-3.0-or-later
// Where a chapter the built-in downloader stored stands on disk, so that it can be read.
#pragma once

#include "analysis/chapterrecord.h"

#include <string>

class DownloadLayout;

// The chapter as the downloader left it under `layout`: its archive when that is a file, else
// its folder when that holds a picture (a file that is no part file); "" when neither, or when
// the record names no chapter folder. A native (UTF-8) path. Never throws for file-system trouble.
std::string ChapterOnDisk(const DownloadLayout& layout, const ChapterRecord& chapter);

// The same for an entry of the chapter list whose links were not collected: the folder is named
// as the link collection names it (PictureStem), trying the usual picture extensions for the
// ending, which decides where a long name is cut. `title` and `chapterName` are GBK.
std::string ListedChapterOnDisk(const DownloadLayout& layout, const std::string& title,
                                const std::string& chapterName, int siteCode);
