// SPDX-License-Identifier: GPL-3.0-or-later
// Ordering, filtering and tool tips of the favorites list, and the update check over it.
#pragma once

#include "drivers/mainview.h"
#include "favorites/bookmarkstore.h"

#include <functional>
#include <string>
#include <vector>

// Sort key of an item: column 0 is the title, c from 1 to 6 is sub-item c - 1
// (state, update, lasttime, lastname, address, isupdate).
const std::string& FavoriteKey(const FavoriteItem& item, int column);
// Byte-wise comparison with ASCII letters compared without case; negative, zero or positive,
// reversed when not ascending.
int FavCompare(const FavoriteItem& a, const FavoriteItem& b, int column, bool ascending);
// Stable sort by one column.
void SortFavorites(std::vector<FavoriteItem>& items, int column, bool ascending);
// The order after a reload: marked comics first, titles ascending within each group.
void DefaultFavoriteOrder(std::vector<FavoriteItem>& items);
// Keeps the items whose title holds the filter text (ASCII letters without case, Chinese
// characters whole and exact).
void FilterFavorites(std::vector<FavoriteItem>& items, const std::string& filter);
// "上次最新: …" and "URL: …" lines of an item's tool tip (GBK).
std::string FavoriteTip(const FavoriteItem& item);

// What the update check needs of the favorites tab beyond the main view.
class FavoritesView {
public:
    virtual ~FavoritesView() = default;
    // Selects item `index` and scrolls it into view.
    virtual void selectFavorite(int index) = 0;
    virtual void setCheckProgress(int percent) = 0;
    // The check marked the comic `title` (GBK) with `count` chapters after the one seen last.
    virtual void newChaptersFound(const std::string& title, int count)
    {
        (void)title;
        (void)count;
    }
};

// "<title>: 3 new chapters" (GBK), the notice of what a check found.
std::string NewChaptersNotice(const std::string& title, int count);
// How many of `names` (newest first) stand above `seen`, compared as the pre-tick compares; 0 when
// `seen` is not listed.
int NewChapterCount(const TextList& names, const std::string& seen);

// The check's step after item `index` of `items` was analysed to `names` at `lastUrl`: moves the
// progress and, unless the comic lists no chapter or still lists first the one seen last without an
// update mark, refreshes its bookmark from `shown()`. True when it refreshed; throws as the store.
bool RecordCheckedComic(FavoritesView& favorites, BookmarkStore& store, const std::vector<FavoriteItem>& items,
                        int index, const TextList& names, const std::string& lastUrl,
                        const std::function<AnalysisView()>& shown);

// Analyses every item from the last to the first and marks those with news. Returns false
// when the window closed or the user stopped the check (it ends after the current comic).
bool CheckFavoritesForUpdates(MainView& view, FavoritesView& favorites, BookmarkStore& store,
                              const std::vector<FavoriteItem>& items, const std::function<void()>& analyse);
