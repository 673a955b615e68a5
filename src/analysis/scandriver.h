// The analysis of a pasted address: recognise the site, run its list scraper, judge the outcome.
#pragma once

#include "analysis/mainview.h"
#include "favorites/bookmarkstore.h"

// Runs one analysis of the text in the address box. An error inside the list scraper ends the
// busy state and is rethrown for the caller's error report.
void RunAnalysis(MainView& view);

// Empties what an analysis leaves: AllLinks, PageLinks, the chapter list with ChapterUrls and
// ChapterNames, and the title, info and update captions.
void ClearAnalysis(MainView& view);

// The analysis the main tab shows, as a bookmark record is written from it. At least one chapter
// must be listed.
AnalysisView ShownAnalysis(MainView& view);
