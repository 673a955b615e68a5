// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites list's order, filter, tool tips and update check.
#include "favorites/favoritelist.h"

#include "drivers/scandriver.h"
#include "drivers/stop.h"
#include "favorites/visit.h"
#include "text/asciicase.h"
#include "text/gbk.h"
#include "text/gbksearch.h"

#include <algorithm>

// Any column outside 1 to 6, negative ones included, falls back to the title. The result refers
// into `item`, so it is valid only while the item lives.
const std::string& FavoriteKey(const FavoriteItem& item, int column)
{
    switch (column) {
    case 1: return item.state;
    case 2: return item.update;
    case 3: return item.lasttime;
    case 4: return item.lastname;
    case 5: return item.address;
    case 6: return item.isupdate;
    default: return item.title;
    }
}

int FavCompare(const FavoriteItem& a, const FavoriteItem& b, int column, bool ascending)
{
    // Descending order swaps the two items instead of negating the result, so equal keys still
    // give 0 and the stable sort keeps their order.
    const std::string& left = FavoriteKey(ascending ? a : b, column);
    const std::string& right = FavoriteKey(ascending ? b : a, column);
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Casting to unsigned char makes bytes above 0x7F, such as GBK bytes, sort after ASCII
        // rather than as negative values.
        const unsigned char x = static_cast<unsigned char>(AsciiLower(left[i]));
        const unsigned char y = static_cast<unsigned char>(AsciiLower(right[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one key is a prefix of the other, the shorter sorts first: "ab" comes before "abc".
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

void SortFavorites(std::vector<FavoriteItem>& items, int column, bool ascending)
{
    // The sort must be stable, because DefaultFavoriteOrder depends on items with equal keys
    // keeping their earlier order.
    std::stable_sort(items.begin(), items.end(), [&](const FavoriteItem& a, const FavoriteItem& b) {
        return FavCompare(a, b, column, ascending) < 0;
    });
}

void DefaultFavoriteOrder(std::vector<FavoriteItem>& items)
{
    // Titles are sorted first. The isupdate pass then regroups the items, and stability keeps each
    // group's titles ascending. Since "" < "0" < "1", sorting descending puts "1" (marked) first.
    SortFavorites(items, 0, true);
    SortFavorites(items, 6, false);
}

void FilterFavorites(std::vector<FavoriteItem>& items, const std::string& filter)
{
    // The filter is lowered once, while each title is lowered as it is tested. Erasing with
    // erase_if keeps the survivors in their order.
    const std::string wanted = GbkAsciiLower(filter);
    std::erase_if(items, [&](const FavoriteItem& item) { return !GbkContains(GbkAsciiLower(item.title), wanted); });
}

std::string FavoriteTip(const FavoriteItem& item)
{
    const std::string url = "URL: " + item.address;
    // Only an isupdate of exactly "1" adds the last-seen line, joined to the URL line by CRLF.
    if (item.isupdate == "1")
        return Gbk("上次最新: ") + item.lastname + "\r\n" + url;
    return url;
}

bool CheckFavoritesForUpdates(MainView& view, FavoritesView& favorites, BookmarkStore& store,
                              const std::vector<FavoriteItem>& items, const std::function<void()>& analyse)
{
    SharedState& state = view.state();
    BeginOperation(state);
    const int count = static_cast<int>(items.size());
    // Items are walked from last to first, the same order the parallel check applies its outcomes
    // in.
    for (int index = count - 1; index >= 0; --index) {
        const FavoriteItem& item = items[static_cast<size_t>(index)];
        // The item is selected before the ending test, so the list shows where the check stopped.
        favorites.selectFavorite(index);
        if (state.Ending())
            return false;
        view.setUrlText(item.address);
        analyse();
        if (state.Ending())
            return false;
        // When the first analysis lists no chapter, it is retried once only.
        if (state.ChapterNames.empty()) {
            analyse();
            if (state.Ending())
                return false;
        }
        // ShownAnalysis is passed as a callback, so it runs only once a chapter is known to be
        // listed, which it requires.
        RecordCheckedComic(favorites, store, items, index, state.ChapterNames, state.LastUrl,
                           [&] { return ShownAnalysis(view); });
    }
    return true;
}

bool RecordCheckedComic(FavoritesView& favorites, BookmarkStore& store, const std::vector<FavoriteItem>& items,
                        int index, const TextList& names, const std::string& lastUrl,
                        const std::function<AnalysisView()>& shown)
{
    const int count = static_cast<int>(items.size());
    // Integer percent of items done. With 4 items, index 3 gives 25 and index 0 gives 100. The
    // count is never 0 here because `index` lies inside `items`.
    favorites.setCheckProgress((count - index) * 100 / count);
    // Returning here also means `shown` is never called when nothing is listed.
    if (names.empty())
        return false;
    const FavoriteItem& item = items[static_cast<size_t>(index)];
    const AnalysisView seen = shown();
    // A comic still led by the chapter seen last, and not marked, is left untouched.
    if (seen.firstChapter == item.lastname && item.isupdate != "1")
        return false;
    std::string previous;
    // The text written into `previous` is not used by this step.
    store.RefreshBookmark(lastUrl, true, previous, seen, TodayText());
    return true;
}

std::string NewChaptersNotice(const std::string& title, int count)
{
    // "1 new chapter", but "0 new chapters" and "2 new chapters".
    return title + ": " + std::to_string(count) + (count == 1 ? " new chapter" : " new chapters");
}

int NewChapterCount(const TextList& names, const std::string& seen)
{
    const std::string wanted = GbkAsciiLower(seen);
    // The index of the first match equals the number of newer names. For names [c, b, a] with seen
    // "b", the result is 1. When seen is the newest, or is not listed, the result is 0. With
    // duplicates, the first match wins.
    for (size_t k = 0; k < names.size(); ++k) {
        if (GbkAsciiLower(names[k]) == wanted)
            return static_cast<int>(k);
    }
    return 0;
}
