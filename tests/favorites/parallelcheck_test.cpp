// SPDX-License-Identifier: GPL-3.0-or-later
// The update check with comics checked side by side: the same outcome as one after another,
// one request to a host at a time, and the stop command.
#include "drivers/scandriver.h"
#include "drivers/stop.h"
#include "favorites/parallelcheck.h"
#include "favorites/visit.h"
#include "platform/hostgate.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <utility>

namespace {

// Sites 3 to 6, 10, 11 and 14; comics sharing a host, list scrapers that ask the relay host, a
// comic on a host that is down.
const char* const kComics[] = {
    "http://www.manhua3.test/comic/hero/",  "http://www.manhua3.test/comic/tokyo/",
    "http://book.manhua3.test/book/jianghu/", "http://www.comic6.test/comic/88/",
    "http://www.comic6.test/comic/66/",     "http://www.comic4b.test/type.aspx?id=3",
    "http://www.manhua5.test/comic/1205/",  "http://www.manhua11.test/comic/7001/",
    "http://comic14.test/comic/9911/",      "http://www.comic10.test/comiclist/312/",
};
const char* const kHosts[] = {"www.manhua3.test",  "book.manhua3.test", "www.comic6.test",
                              "www.comic4b.test",  "www.manhua5.test",  "www.manhua11.test",
                              "www.comic14.test",  "www.comic10.test",  "relay.inkreel-home.test"};

struct RecordingFavorites : FavoritesView {
    std::vector<int> selected, progress;
    void selectFavorite(int index) override { selected.push_back(index); }
    void setCheckProgress(int percent) override { progress.push_back(percent); }
};

struct CheckView : PlainMainView {
    explicit CheckView(const TempFolder& data) : PlainMainView(data.path().string())
    {
        ctx.useSampleWeb();
        mainTab = false; // the check runs from the favorites tab
    }
};

// Bookmarks every comic as it stands now, one of them already marked.
void Bookmark(const TempFolder& data)
{
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    for (const char* address : kComics) {
        view.url = address;
        ASSERT_TRUE(RunAnalysis(view)) << address;
        view.store.AddBookmark(view.state().LastUrl, ShownAnalysis(view), "2000-01-01");
        std::string previous;
        if (address == kComics[4])
            view.store.RefreshBookmark(view.state().LastUrl, true, previous, ShownAnalysis(view), "2000-01-01");
    }
}

// News on two comics, one host down, slow answers to widen every overlap.
void ChangeTheSites()
{
    sampleWeb().reset();
    sampleWeb().set("site3.hero.extra", "1");
    sampleWeb().set("site6.88.extra", "2");
    sampleWeb().set("down.book.manhua3.test", "1");
    for (const char* host : kHosts)
        sampleWeb().set(std::string("slow.") + host, "40");
}

} // namespace

TEST(ParallelCheck, GivesTheSequentialCheckOutcomeWithOneRequestPerHostAtATime)
{
    TempFolder sequential, parallel;
    sampleWeb().reset();
    Bookmark(sequential);
    std::filesystem::copy_file(sequential.path() / "inkreel.bookmark", parallel.path() / "inkreel.bookmark");
    std::vector<FavoriteItem> items = BookmarkStore(sequential.path().string()).FillFavorites();
    DefaultFavoriteOrder(items);

    ChangeTheSites();
    CheckView one(sequential);
    RecordingFavorites oneList;
    ASSERT_TRUE(CheckFavoritesForUpdates(one, oneList, one.store, items, [&] { AnalyseComic(one, one.store); }));
    const int sequentialRequests = sampleWeb().requests("book.manhua3.test");

    ChangeTheSites();
    CheckView many(parallel);
    RecordingFavorites manyList;
    ASSERT_TRUE(CheckFavoritesInParallel(many, manyList, many.store, items));
    const nlohmann::json log = nlohmann::json::parse(sampleWeb().log());
    for (const auto& [host, entry] : log.items())
        EXPECT_EQ(sampleWeb().peak(host), 1) << host;
    EXPECT_EQ(sampleWeb().requests("book.manhua3.test"), sequentialRequests) << "the host that is down is asked twice";
    EXPECT_FALSE(many.busy);

    EXPECT_EQ(parallel.read("inkreel.bookmark"), sequential.read("inkreel.bookmark"));
    EXPECT_EQ(manyList.selected, oneList.selected);
    EXPECT_EQ(manyList.progress, oneList.progress);
    // Marked: the two with news and the one marked before, whose news still stands.
    std::vector<std::string> marked;
    for (const FavoriteItem& item : many.store.FillFavorites()) {
        if (item.isupdate == "1")
            marked.push_back(item.address);
    }
    EXPECT_EQ(marked, (std::vector<std::string>{kComics[0], kComics[3], kComics[4]}));
}

TEST(ParallelCheck, TheStopCommandEndsItWithNothingApplied)
{
    TempFolder data;
    sampleWeb().reset();
    Bookmark(data);
    std::vector<FavoriteItem> items = BookmarkStore(data.path().string()).FillFavorites();
    DefaultFavoriteOrder(items);
    const std::string before = data.read("inkreel.bookmark");

    sampleWeb().reset();
    sampleWeb().set("site3.hero.extra", "1");
    // The comic checked first stalls; the stop comes once its request is at the server.
    const std::string first = items.back().address;
    sampleWeb().set("slow." + HostOfUrl(first), "30000");
    CheckView view(data);
    view.ctx.onProcessMessages = [&] {
        if (sampleWeb().requests(HostOfUrl(first)) > 0)
            RequestStop(view);
    };
    RecordingFavorites list;
    EXPECT_FALSE(CheckFavoritesInParallel(view, list, view.store, items));
    EXPECT_EQ(data.read("inkreel.bookmark"), before);
    EXPECT_EQ(sampleWeb().requests(HostOfUrl(first)), 1) << "the stopped comic is not asked again";
    EXPECT_TRUE(list.progress.empty());
}
