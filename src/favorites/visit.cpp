// The favorites step that follows every analysis of the main tab.
#include "favorites/visit.h"

#include "drivers/scandriver.h"
#include "text/asciicase.h"

namespace {

// Ticks the chapters that appeared since the remembered newest one.
void PreTick(MainView& view, const std::string& remembered)
{
    const TextList& names = view.state().ChapterNames;
    const std::string wanted = GbkAsciiLower(remembered);
    for (size_t k = 0; k < names.size(); ++k) {
        if (GbkAsciiLower(names[k]) == wanted) {
            for (size_t i = 0; i < k; ++i)
                view.tickChapter(static_cast<int>(i));
            return;
        }
    }
}

} // namespace

AnalysisView ShownAnalysis(MainView& view)
{
    return {view.title(), view.infoText(), view.updateText(), view.chapterText(0), view.state().SiteCode,
            view.mainTabSelected()};
}

void RecordVisit(MainView& view, BookmarkStore& store)
{
    SharedState& state = view.state();
    std::string previous;
    state.InFavorites = store.RefreshBookmark(view.urlText(), false, previous, ShownAnalysis(view), TodayText());
    if (state.InFavorites)
        PreTick(view, previous);
}

void TickNewChapters(MainView& view, const BookmarkStore& store)
{
    SharedState& state = view.state();
    const std::optional<std::string> remembered = store.RememberedChapter(view.urlText());
    state.InFavorites = remembered.has_value();
    if (remembered)
        PreTick(view, *remembered);
}

bool AnalyseComic(MainView& view, BookmarkStore& store)
{
    if (!RunAnalysis(view))
        return false;
    RecordVisit(view, store);
    return true;
}
