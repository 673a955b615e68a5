// Collecting the picture links of the ticked chapters into AllLinks.
#pragma once

#include "drivers/mainview.h"
#include "text/picturename.h"

#include <functional>
#include <string>

// 1-based page number of a 0-based index, at least four digits (0 gives "0001").
std::string PageNumberText(int index);
// The link line with "?/" and its file name, as auto-rename gives it.
std::string RenamedLink(const std::string& link, const std::string& title, const std::string& chapter,
                        int siteCode, int index);

// True when at least one chapter of the list is ticked (every delivery needs one).
bool AnyChapterTicked(MainView& view);

// Gets each chapter's trimmed name and its finished links, in the order they are collected.
using ChapterLinksSink = std::function<void(const std::string& chapter, const TextList& links)>;

// Walks the ticked chapters from the last entry to the first, calls the site's chapter scraper
// for each and gathers the links in AllLinks, oldest chapter first; `eachChapter`, when given,
// sees every chapter's links as they come. Leaves the view busy: the delivery that called it
// ends the busy state. A chapter whose scraper raises ChapterError adds no link and is reported
// to the view (chapterFailed); the other chapters are still collected. Any other error inside a
// chapter scraper or the sink hides the progress panel, ends the busy state and is rethrown for
// the error report.
void CollectLinks(MainView& view, const ChapterLinksSink& eachChapter = nullptr);
