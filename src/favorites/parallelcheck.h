// SPDX-License-Identifier: GPL-3.0-or-later
// The update check with several comics checked at once, to the same result as one after another.
#pragma once

#include "favorites/favoritelist.h"

// At most this many comics are checked at once.
inline constexpr int kMaxChecks = 8;

// What CheckFavoritesForUpdates with AnalyseComic does, with up to `jobs` comics analysed at once on
// worker threads, each in a context of its own (state, matcher, page client), and never two
// requests to one host at a time. The outcomes are applied on the calling thread in the order of
// the sequential check, so the marks, the records and the bookmark file come out the same. The
// calling thread processes messages while it waits. Returns false when the window closed or the
// user stopped the check; an error inside a scraper is thrown on when its comic's turn comes.
bool CheckFavoritesInParallel(MainView& view, FavoritesView& favorites, BookmarkStore& store,
                              const std::vector<FavoriteItem>& items, int jobs = kMaxChecks);
