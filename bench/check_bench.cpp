// SPDX-License-Identifier: GPL-3.0-or-later
// Times the favorites update check: 100 favorites over 10 sample hosts that answer after 200 ms,
// checked one after another and several at once. bench_check [sequential|parallel|both] [pairs]
// prints the seconds of each run and, for "both", the parallel/sequential ratio of each pair.
#include "favorites/parallelcheck.h"
#include "favorites/visit.h"
#include "platform/inifile.h"
#include "support/plainmainview.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Run expects the sample hosts to log exactly this many requests, one for each favorite, and exits
// when the count differs.
constexpr int kFavorites = 100;
// Bookmark puts comic i on host i % kHosts + 1, so 100 favorites over 10 hosts give each host 10
// comics; Run and Prepare walk the same host numbers 1 to kHosts.
constexpr int kHosts = 10;
// Prepare hands this to each host as text under its "slow." setting name.
constexpr int kAnswerMs = 200;

// A favorites view that drops selection and progress calls, so the timed check draws no list.
struct NoList : FavoritesView {
    void selectFavorite(int) override {}
    void setCheckProgress(int) override {}
};

// The bookmark file, written at once: comic i on host i % 10, its newest chapter seen, so nothing is
// news.
void Bookmark(const TempFolder& data)
{
    std::vector<IniEntry> entries;
    for (int i = 0; i < kFavorites; ++i) {
        const std::string address =
            "http://bench" + std::to_string(i % kHosts + 1) + ".comic6.test/comic/" + std::to_string(1000 + i) + "/";
        for (const auto& [key, value] : {std::pair<const char*, std::string>{"title", "Bench " + std::to_string(1000 + i)},
                                         {"state", Gbk("连载中")},
                                         {"update", "2024-02-02"},
                                         {"lasttime", "2000-01-01"},
                                         {"lastname", "Chapter 5"},
                                         {"isupdate", "0"}})
            entries.push_back({address, key, value});
    }
    // All entries go out in one write to the bookmark file the store keeps under the temporary
    // folder.
    IniFile(BookmarkStore(data.path().string()).path()).writeStrings(entries);
}

// Returns the seconds of one full check over a fresh bookmark set. It exits with status 1 when the
// check did not finish or the hosts did not see exactly kFavorites requests, so a run that skipped
// favorites is never reported as fast.
double Run(bool parallel)
{
    TempFolder data;
    Bookmark(data);
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.mainTab = false;
    std::vector<FavoriteItem> items = view.store.FillFavorites();
    DefaultFavoriteOrder(items);
    NoList list;
    // The clock starts only after the bookmarks are loaded and ordered, so only the check itself
    // is timed.
    const auto start = std::chrono::steady_clock::now();
    // Only the sequential path gets a callback, and that callback runs AnalyseComic on the view
    // and its store.
    const bool finished = parallel ? CheckFavoritesInParallel(view, list, view.store, items)
                                   : CheckFavoritesForUpdates(view, list, view.store, items,
                                                              [&] { AnalyseComic(view, view.store); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int requests = 0;
    // The request count is summed over the hosts bench1 to bench10, the same names Bookmark wrote
    // into the addresses.
    for (int h = 1; h <= kHosts; ++h)
        requests += sampleWeb().requests("bench" + std::to_string(h) + ".comic6.test");
    if (!finished || requests != kFavorites) {
        std::fprintf(stderr, "bench_check: the check did not run through (%d requests)\n", requests);
        std::exit(1);
    }
    return seconds;
}

// Each run needs this first: resetting the sample web zeroes the request counts, so the second run
// of a pair counts 100 and not 200, and it sets every host's delay again.
void Prepare()
{
    sampleWeb().reset();
    for (int h = 1; h <= kHosts; ++h)
        sampleWeb().set("slow.bench" + std::to_string(h) + ".comic6.test", std::to_string(kAnswerMs));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "both";
    // atoi gives 0 for text that is not a number, and then the loop below runs no pair.
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (mode != "sequential" && mode != "parallel" && mode != "both") {
        std::fprintf(stderr, "usage: %s [sequential|parallel|both] [pairs]\n", argv[0]);
        return 2;
    }
    if (mode != "both") {
        Prepare();
        std::printf("%s %.3f s\n", mode.c_str(), Run(mode == "parallel"));
        return 0;
    }
    // Each pair runs sequential, then parallel, each after its own Prepare. A ratio below 1 means
    // parallel was faster: 20 s against 2.5 s prints 0.125.
    for (int pair = 0; pair < pairs; ++pair) {
        Prepare();
        const double sequential = Run(false);
        Prepare();
        const double parallel = Run(true);
        std::printf("pair %d: sequential %.3f s, parallel %.3f s, parallel/sequential %.3f\n", pair + 1, sequential,
                    parallel, parallel / sequential);
    }
    return 0;
}
