// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites step that follows every analysis of the main tab.
#include "favorites/visit.h"

#include "drivers/scandriver.h"
#include "favorites/favoritelist.h"
#include "text/asciicase.h"

namespace {

// Ticks the chapters that appeared since the remembered newest one.
void PreTick(MainView& view, const std::string& remembered)
{
    // The chapter list is newest first, so rows 0 to fresh - 1 are exactly the newer chapters.
    const int fresh = NewChapterCount(view.state().ChapterNames, remembered);
    for (int i = 0; i < fresh; ++i)
        view.tickChapter(i);
}

} // namespace

AnalysisView ShownAnalysis(MainView& view)
{
    // chapterText(0) requires at least one listed chapter.
    return {view.title(), view.infoText(), view.updateText(), view.chapterText(0), view.state().SiteCode,
            view.mainTabSelected()};
}

void RecordVisit(MainView& view, BookmarkStore& store)
{
    SharedState& state = view.state();
    std::string previous;
    // RefreshBookmark leaves the remembered newest chapter in `previous`, and PreTick ticks the
    // chapters above it.
    state.InFavorites = store.RefreshBookmark(view.urlText(), false, previous, ShownAnalysis(view), TodayText());
    if (state.InFavorites)
        PreTick(view, previous);
}

void TickNewChapters(MainView& view, const BookmarkStore& store)
{
    SharedState& state = view.state();
    // Only reads the store, so the bookmark file is not written.
    const std::optional<std::string> remembered = store.RememberedChapter(view.urlText());
    state.InFavorites = remembered.has_value();
    if (remembered)
        PreTick(view, *remembered);
}

bool AnalyseComic(MainView& view, BookmarkStore& store)
{
    // A visit is recorded only when the analysis listed chapters.
    if (!RunAnalysis(view))
        return false;
    RecordVisit(view, store);
    return true;
}
