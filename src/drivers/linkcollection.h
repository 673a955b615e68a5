// SPDX-License-Identifier: GPL-3.0-or-later
// Collecting the picture links of the ticked chapters into AllLinks.
#pragma once

#include "drivers/mainview.h"
#include "text/picturename.h"

#include <functional>
#include <string>

// 1-based page number of a 0-based index, at least four digits (0 gives "0001").
std::string PageNumberText(int index);
// "_" + the page number + the extension of `pictureName`: how a renamed picture's name ends.
std::string RenamedEnding(const std::string& pictureName, int index);
// The start of a renamed picture's name before `ending`: [title "_"] chapter, each a safe name,
// the title left out when the chapter holds it or the site's title names a collection; cut so
// that the whole name fits.
std::string PictureStem(const std::string& title, const std::string& chapter, int siteCode, const std::string& ending);
// The link line with "?/" and its file name, as auto-rename gives it.
std::string RenamedLink(const std::string& link, const std::string& title, const std::string& chapter,
                        int siteCode, int index);

// True when at least one chapter of the list is ticked (every delivery needs one).
bool AnyChapterTicked(MainView& view);

// Gets each chapter's record, finished, in the order they are collected.
using ChapterSink = std::function<void(const ChapterRecord& chapter)>;

// Walks the ticked chapters from the last entry to the first, calls the site's chapter scraper
// for each and gathers one record per chapter in CollectedChapters (and their lines in AllLinks),
// oldest chapter first: its name and place, its links and their file names, and the Referer
// (PictureReferer, else LastUrl) and PictureCookie its scraper left. `eachChapter`, when given,
// sees every record as it comes. Leaves the view busy: the delivery that called it ends the busy
// state. A chapter whose scraper raises ChapterError adds no link and is reported to the view
// (chapterFailed); the other chapters are still collected. Any other error inside a chapter
// scraper or the sink hides the progress panel, ends the busy state and is rethrown for the
// error report.
void CollectLinks(MainView& view, const ChapterSink& eachChapter = nullptr);
