// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a pasted address: recognise the site, run its list scraper, judge the outcome.
#pragma once

#include "drivers/mainview.h"

// Runs one analysis of the text in the address box; true when it listed chapters. An error
// inside the list scraper ends the busy state and is rethrown for the caller's error report.
bool RunAnalysis(MainView& view);

// Empties what an analysis leaves: AllLinks, PageLinks, the chapter list with ChapterUrls and
// ChapterNames, and the title, info and update captions.
void ClearAnalysis(MainView& view);

