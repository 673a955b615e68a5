// SPDX-License-Identifier: GPL-3.0-or-later
// What the favorites add to an analysis: the visit recorded, the new chapters ticked.
#pragma once

#include "drivers/mainview.h"
#include "favorites/bookmarkstore.h"

// The analysis the main tab shows, as a bookmark record is written from it. At least one chapter
// must be listed.
AnalysisView ShownAnalysis(MainView& view);

// After an analysis that listed chapters: sets InFavorites, and for a bookmarked comic records
// the visit and ticks the chapters that came after the newest one seen last time.
void RecordVisit(MainView& view, BookmarkStore& store);

// What RecordVisit would tick, without writing the bookmark file: sets InFavorites and, for a
// bookmarked comic, ticks the chapters that came after the newest one seen last time.
void TickNewChapters(MainView& view, const BookmarkStore& store);

// RunAnalysis, then RecordVisit when it listed chapters; true then. Errors as RunAnalysis.
bool AnalyseComic(MainView& view, BookmarkStore& store);
