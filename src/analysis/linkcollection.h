// Collecting the picture links of the ticked chapters into AllLinks.
#pragma once

#include "analysis/mainview.h"

#include <string>

// The picture's file name: the text after the last "/", ".pic" made ".jpg", trimmed.
std::string PictureFileName(const std::string& link);
// 1-based page number of a 0-based index, at least four digits (0 gives "0001").
std::string PageNumberText(int index);
// The link line with "?/" and its file name, as auto-rename gives it.
std::string RenamedLink(const std::string& link, const std::string& title, const std::string& chapter,
                        int siteCode, int index);

// True when at least one chapter of the list is ticked (every delivery needs one).
bool AnyChapterTicked(MainView& view);

// Walks the ticked chapters from the last entry to the first, calls the site's chapter scraper
// for each and gathers the links in AllLinks, oldest chapter first. Leaves the view busy: the
// delivery that called it ends the busy state. An error inside a chapter scraper hides the
// progress panel, clears LstMark, ends the busy state and is rethrown for the error report.
void CollectLinks(MainView& view);
