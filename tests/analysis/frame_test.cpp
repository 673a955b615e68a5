// SPDX-License-Identifier: GPL-3.0-or-later
// The scrapers' shared steps against the sample-site server.
#include "analysis/frame.h"
#include "analysis/guessthenwalk.h"
#include "text/errors.h"
#include "text/gbk.h"
#include "support/plaincontext.h"
#include "support/sampleweb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

const std::string Faults = "http://faults.inkreel.test";

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sampleWeb().reset();
        ctx.useSampleWeb();
    }

    PlainContext ctx;
};

// Reads a sample walk page: its picture, and the page count it reports.
frame::PageRead ReadWalkPage(PlainContext& ctx, const std::string& body)
{
    frame::LoadPattern(ctx, "sample.walk", body);
    Matcher& m = ctx.shared.SharedMatcher;
    if (!m.exec())
        return {};
    ctx.shared.PageLinks.push_back(m.match(3));
    return {.read = true, .count = std::stoi(m.match(2))};
}

frame::WalkPlan Walk(int preset, int of)
{
    frame::WalkPlan plan;
    plan.preset = preset;
    plan.address = [of](int i) { return Faults + "/walk/" + std::to_string(i) + "?of=" + std::to_string(of); };
    return plan;
}

} // namespace

TEST_F(FrameTest, KeepAliveWalkUsesOneConnectionAndPlainFetchesOneEach)
{
    const frame::WalkPlan plan = Walk(10, 10);
    ASSERT_TRUE(frame::PageWalk(ctx, plan, [&](const std::string& body, int) { return ReadWalkPage(ctx, body); }));
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 10);
    EXPECT_EQ(sampleWeb().connections("faults.inkreel.test"), 1);
    EXPECT_FALSE(ctx.client.http11()) << "the walk switches keep-alive off again";

    sampleWeb().reset();
    std::string body;
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(frame::FetchRetrying(ctx, plan.address(i), body));
    EXPECT_EQ(sampleWeb().connections("faults.inkreel.test"), 10);
}

TEST_F(FrameTest, PageWalkFollowsThePageCountThePagesReport)
{
    ASSERT_TRUE(frame::PageWalk(ctx, Walk(5, 12), [&](const std::string& body, int) { return ReadWalkPage(ctx, body); }));
    ASSERT_EQ(ctx.shared.PageLinks.size(), 12u);
    EXPECT_EQ(ctx.shared.PageLinks.back(), Faults + "/pic/12.jpg");
    EXPECT_EQ(ctx.statusText.substr(ctx.statusText.size() - 7), "[12/12]");
}

// The walk shapes the sites need: where it starts, how it steps, its bound, and what it shows.
TEST_F(FrameTest, WalkPlansStepShowAndBound)
{
    using Progress = frame::WalkPlan::Progress;
    struct Row {
        int start, step;
        bool before;
        Progress progress;
        bool gauge;
        std::vector<int> pages;    // page numbers read, in order
        std::string status;        // the progress text's end
        std::vector<int> gauges;
    } rows[] = {
        {1, 1, false, Progress::PageOfCount, false, {1, 2, 3, 4, 5, 6}, "[6/6]", {}},
        {0, 1, true, Progress::PageOfCount, false, {0, 1, 2, 3, 4, 5}, "[5/6]", {}},  // pages 0 .. n-1
        {1, 2, false, Progress::Halves, false, {1, 3, 5}, "[2/3]", {}},
        {1, 1, false, Progress::None, true, {1, 2, 3, 4, 5, 6}, "", {16, 33, 50, 66, 83, 100}},
    };
    for (const Row& row : rows) {
        PlainContext fresh;
        fresh.useSampleWeb();
        frame::WalkPlan plan = Walk(99, 6);
        plan.start = row.start;
        plan.step = row.step;
        plan.before = row.before;
        plan.progress = row.progress;
        plan.gauge = row.gauge;
        // Page i of the plan is sample page i + 1 when the plan counts from 0.
        plan.address = [&](int i) { return Faults + "/walk/" + std::to_string(i + 1 - row.start) + "?of=6"; };
        std::vector<int> pages;
        ASSERT_TRUE(frame::PageWalk(fresh, plan, [&](const std::string& body, int i) {
            pages.push_back(i);
            return ReadWalkPage(fresh, body);
        }));
        EXPECT_EQ(pages, row.pages) << row.start << "/" << row.step;
        const std::string& status = fresh.statusText;
        EXPECT_EQ(status.substr(status.size() - std::min(status.size(), row.status.size())), row.status);
        EXPECT_EQ(status.empty(), row.status.empty());
        EXPECT_EQ(fresh.gauge, row.gauges);
    }
}

// An empty answer is an empty page: it never passes for the page before it.
TEST_F(FrameTest, EmptyWalkPageAddsNothing)
{
    frame::WalkPlan plan = Walk(3, 3);
    plan.address = [](int i) { return Faults + "/walk/" + std::to_string(i) + "?of=3&empty=2"; };
    std::vector<int> read;
    ASSERT_TRUE(frame::PageWalk(ctx, plan, [&](const std::string& body, int i) {
        const frame::PageRead page = ReadWalkPage(ctx, body);
        if (page.read)
            read.push_back(i);
        return page;
    }));
    EXPECT_EQ(ctx.shared.PageLinks, (TextList{Faults + "/pic/1.jpg", Faults + "/pic/3.jpg"}));
    EXPECT_EQ(read, (std::vector<int>{1, 3}));
}

// A page that claims more pictures than a chapter may hold gives the chapter up.
TEST_F(FrameTest, CountsAboveTheMostPicturesGiveTheChapterUp)
{
    EXPECT_EQ(frame::PictureCount(" 10000 "), 10000);
    EXPECT_THROW(frame::PictureCount("100000000"), ChapterError);
    EXPECT_THROW(frame::PictureCount("many"), ConversionError);

    int pages = 0;
    EXPECT_THROW(frame::PageWalk(ctx, Walk(5, 5), [&](const std::string& body, int) {
        ++pages;
        frame::PageRead page = ReadWalkPage(ctx, body);
        page.count = 100000000;
        return page;
    }), ChapterError);
    EXPECT_EQ(pages, 1);
}

// What a walk does with a page it could not read or had to give up.
TEST_F(FrameTest, WalkPagesReadAgainOrFromThePageBefore)
{
    frame::WalkPlan plan = Walk(4, 4);
    plan.unreadPageAgain = true;
    std::map<int, int> reads;
    std::vector<std::chrono::steady_clock::time_point> page2; // when each attempt at page 2 began
    plan.address = [&, address = plan.address](int i) {
        if (i == 2)
            page2.push_back(std::chrono::steady_clock::now());
        return address(i);
    };
    ASSERT_TRUE(frame::PageWalk(ctx, plan, [&](const std::string& body, int i) {
        // Page 2 is unreadable the first two times it comes ("busy").
        if (++reads[i] <= 2 && i == 2)
            return frame::PageRead{};
        return ReadWalkPage(ctx, body);
    }));
    EXPECT_EQ(reads, (std::map<int, int>{{1, 1}, {2, 3}, {3, 1}, {4, 1}}));
    EXPECT_EQ(ctx.shared.PageLinks.size(), 4u);
    // Asked again after the pauses of a failed attempt, not at once.
    ASSERT_EQ(page2.size(), 3u);
    EXPECT_GE(page2[1] - page2[0], std::chrono::milliseconds(100));
    EXPECT_GE(page2[2] - page2[1], std::chrono::milliseconds(200));

    // Page 2 is missing (404): given up, it adds nothing, or the page before is read again.
    for (const bool previous : {false, true}) {
        PlainContext fresh;
        fresh.useSampleWeb();
        frame::WalkPlan gaps = Walk(3, 3);
        gaps.address = [](int i) { return i == 2 ? Faults + "/notfound" : Faults + "/walk/" + std::to_string(i) + "?of=3"; };
        gaps.fetch.giveUpStatus = 404;
        gaps.readPreviousBodyWhenGivenUp = previous;
        gaps.gauge = true;
        ASSERT_TRUE(frame::PageWalk(fresh, gaps, [&](const std::string& body, int) { return ReadWalkPage(fresh, body); }));
        const TextList expected = previous ? TextList{Faults + "/pic/1.jpg", Faults + "/pic/1.jpg", Faults + "/pic/3.jpg"}
                                           : TextList{Faults + "/pic/1.jpg", Faults + "/pic/3.jpg"};
        EXPECT_EQ(fresh.shared.PageLinks, expected) << previous;
        // The gauge moves only with a page read.
        const std::vector<int> gauges = previous ? std::vector<int>{33, 66, 100} : std::vector<int>{33, 100};
        EXPECT_EQ(fresh.gauge, gauges) << previous;
    }

    // Or the missing page is the chapter's end: the walk stops there and keeps what it read.
    sampleWeb().reset();
    PlainContext ended;
    ended.useSampleWeb();
    frame::WalkPlan end = Walk(99, 3);
    end.address = [](int i) { return i == 2 ? Faults + "/notfound" : Faults + "/walk/" + std::to_string(i) + "?of=99"; };
    end.fetch.giveUpStatus = 404;
    end.givenUpPageEnds = true;
    ASSERT_TRUE(frame::PageWalk(ended, end, [&](const std::string& body, int) { return ReadWalkPage(ended, body); }));
    EXPECT_EQ(ended.shared.PageLinks, TextList{Faults + "/pic/1.jpg"});
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 2);
    EXPECT_FALSE(ended.client.http11()) << "keep-alive goes off at the end as ever";
}

TEST_F(FrameTest, StandardFetchRetriesUntilSuccessAndStopsOnCancel)
{
    std::string body;
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/flaky/a?fails=2", body));
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 3);
    EXPECT_NE(body.find("<html>"), std::string::npos);

    frame::KeepAliveMode(ctx.client, true);
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/flaky/b?fails=2", body, {.connection = frame::Connection::Kept}));

    // A server that never answers well: the retries end once the window closes.
    ctx.onProcessMessages = [&] {
        if (ctx.messagePumps >= 4)
            ctx.shared.CancelFlag = true;
    };
    EXPECT_FALSE(frame::FetchRetrying(ctx, Faults + "/status/500", body));
    ctx.shared.CancelFlag = false;
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ctx.shared.CancelFlag = true;
    });
    EXPECT_FALSE(frame::FetchRetrying(ctx, Faults + "/status/500", body, {.connection = frame::Connection::Kept}));
    closer.join();
}

// A page that fails at once is asked again after 100 ms, then 200, 400 ... (at most 5 s); the
// pause keeps the window alive, and the stop command ends it.
TEST_F(FrameTest, RetriesPauseLongerEachTimeAndTheStopEndsThePause)
{
    using Clock = std::chrono::steady_clock;
    for (const frame::Connection connection : {frame::Connection::Fresh, frame::Connection::Kept}) {
        PlainContext fresh;
        fresh.useSampleWeb();
        std::vector<Clock::time_point> attempts;
        int pumpsAfterStop = 0;
        fresh.onProcessMessages = [&] {
            if (fresh.shared.StopRequested)
                ++pumpsAfterStop;
            else if (attempts.size() == 5)
                fresh.shared.StopRequested = true; // pressed during the fifth pause
        };
        std::string body, url = Faults + "/notfound";
        const frame::FetchOptions options{.connection = connection,
                                          .beforeAttempt = [&] { attempts.push_back(Clock::now()); }};
        EXPECT_EQ(frame::FetchRetrying(fresh, url, body, options), frame::Fetched::Cancelled);
        ASSERT_EQ(attempts.size(), 5u);
        for (size_t k = 1; k < attempts.size(); ++k) {
            const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(attempts[k] - attempts[k - 1]);
            EXPECT_GE(pause.count(), 100 << (k - 1)) << "before attempt " << k + 1;
        }
        EXPECT_LE(pumpsAfterStop, 1) << "the stop ends the pause";
    }
    EXPECT_EQ(frame::kLongestRetryPause, std::chrono::milliseconds(5000));
}

// Form (b) against a host that refuses at once still lets the window close it.
TEST_F(FrameTest, KeptConnectionRetriesOnARefusingHostStillEndOnClose)
{
    sampleWeb().set("down.faults.inkreel.test", "1");
    ctx.onProcessMessages = [&] {
        if (ctx.messagePumps >= 3)
            ctx.shared.CancelFlag = true;
    };
    std::string body, url = Faults + "/ok";
    EXPECT_EQ(frame::FetchRetrying(ctx, url, body, {.connection = frame::Connection::Kept}), frame::Fetched::Cancelled);
}

// The failure rules a site can give the retrying fetch, and its POST.
TEST_F(FrameTest, FetchOptionsGiveUpWaitAcceptAndMove)
{
    using frame::Fetched;
    std::string body, url = Faults + "/notfound";
    EXPECT_EQ(frame::FetchRetrying(ctx, url, body, {.giveUpStatus = 404}), Fetched::GivenUp);
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 1);

    // A 302 followed by hand: the address changes before the next attempt.
    url = Faults + "/redirect/1";
    const frame::FetchOptions byHand{.afterFailure = [&](const HttpError& error, std::string& address) {
        if (error.status == 302)
            address = Faults + ctx.client.responseHeader("Location").substr(Faults.size());
    }};
    EXPECT_EQ(frame::FetchRetrying(ctx, url, body, byHand), Fetched::Answered);
    EXPECT_EQ(url, Faults + "/ok");

    // Empty answers wait and ask again; an accept test that says no asks again at once.
    body = "stale";
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/flaky/e?fails=2&empty=1", body, {.emptyAnswerWaitMs = 50}));
    EXPECT_NE(body.find("e ok after 2"), std::string::npos);
    int asked = 0;
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/ok", body, {.accept = [&](HttpClient&, const std::string&) {
        return ++asked == 3;
    }}));
    EXPECT_EQ(asked, 3);

    const HttpClient::FormFields fields{{"urls[]", "a"}, {"urls[]", "b"}};
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/form", body, {.form = &fields}));
    EXPECT_EQ(body, "urls[]=a\nurls[]=b\n");
}

// A chapter whose pages are found by following the links of the pages read so far.
TEST_F(FrameTest, CrawlFollowsFoundLinksOnceEach)
{
    frame::CrawlPlan plan;
    plan.seeds = {Faults + "/walk/1?of=4"};
    plan.findAddresses = [&](const std::string& gathered) {
        TextList found;
        frame::LoadPattern(ctx, "sample.href", gathered);
        frame::MatchLoop(ctx.shared.SharedMatcher, [&](Matcher& m) { found.push_back(m.match(1)); });
        return found;
    };
    const std::string gathered = frame::Crawl(ctx, plan);
    for (int page = 1; page <= 4; ++page)
        EXPECT_NE(gathered.find("page " + std::to_string(page) + " of 4"), std::string::npos) << page;
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 4) << "every page once, though later pages name earlier ones";
    EXPECT_EQ(gathered.rfind("\r\n<html>", 0), 0u);
}

TEST_F(FrameTest, FirstAnsweringAddressAndCookieItems)
{
    std::string body;
    TextList tried;
    const TextList chain{Faults + "/notfound", Faults + "/status/500", Faults + "/cookie?a=1&b=2", Faults + "/ok"};
    EXPECT_EQ(frame::FetchOnceFromFirst(ctx, chain, body, {}, [&](const std::string& a) { tried.push_back(a); }), 2);
    EXPECT_EQ(tried, TextList(chain.begin(), chain.begin() + 3));
    EXPECT_EQ(frame::CookieItems(ctx.client), (TextList{"a=1;", "b=2;"}));
    EXPECT_EQ(frame::FetchOnceFromFirst(ctx, {Faults + "/notfound"}, body), -1);
}

TEST_F(FrameTest, SingleFetchFailureKeepsTheBodyAndStepsTheAnswer)
{
    std::string body = "before";
    EXPECT_FALSE(frame::FetchOnce(ctx, Faults + "/notfound", body));
    EXPECT_EQ(body, "before");
    EXPECT_EQ(ctx.client.lastStatus(), 404);
    EXPECT_TRUE(frame::FetchOnce(ctx, Faults + "/empty", body));
    EXPECT_EQ(body, "before");

    std::string gbk, plain;
    ASSERT_TRUE(frame::FetchOnce(ctx, Faults + "/gzip/named", body, {.bodyStep = frame::BodyStep::GunzipThenUtf8Step}));
    EXPECT_NE(body.find("<html>"), std::string::npos) << "decompressed";
    ASSERT_TRUE(frame::FetchOnce(ctx, Faults + "/gbk", gbk, {.bodyStep = frame::BodyStep::Utf8Step}));
    ASSERT_TRUE(frame::FetchOnce(ctx, Faults + "/utf8", plain, {.bodyStep = frame::BodyStep::Utf8Step}));
    EXPECT_EQ(gbk, plain) << "both end in GBK";
    ASSERT_TRUE(frame::FetchOnce(ctx, Faults + "/gbk", gbk, {.bodyStep = frame::BodyStep::PlainUtf8}));
    EXPECT_EQ(gbk, "") << "a GBK page is not UTF-8";
}

// Many sites match their pages with every apostrophe read as a double quote.
TEST_F(FrameTest, DoubleQuotesAfterTheBodyStepAndOneMatch)
{
    std::string plain, quoted;
    ASSERT_TRUE(frame::FetchOnce(ctx, Faults + "/quotes", plain));
    ASSERT_TRUE(frame::FetchRetrying(ctx, Faults + "/quotes", quoted, {.doubleQuotes = true}));
    EXPECT_TRUE(frame::MatchOnce(ctx, "sample.link", plain));
    EXPECT_EQ(ctx.shared.SharedMatcher.match(1), "/ok");
    EXPECT_FALSE(frame::MatchOnce(ctx, "sample.link", quoted));
    EXPECT_NE(quoted.find("href=\"/ok\">it\"s"), std::string::npos);
}

TEST(FrameSteps, ListGalleryNamesTheOneChapter)
{
    PlainContext ctx;
    const std::string page = Gbk("<h1 class=\"title\"> 秋の写真 </h1> <em>标题=20240601</em>");
    const std::string address = "http://gallery.test/set/12/index.html";
    const frame::GalleryListing listing{.addressPattern = "sample.folder", .pagePattern = "sample.title", .collection = Gbk("图集")};
    ASSERT_TRUE(frame::ListGallery(ctx, listing, address, page));
    EXPECT_EQ(ctx.titleText, Gbk("图集"));
    EXPECT_EQ(ctx.infoText, Gbk("未知"));
    EXPECT_EQ(ctx.updateText, "20240601");
    EXPECT_EQ(ctx.shared.ChapterNames, TextList{Gbk("秋の写真")});
    EXPECT_EQ(ctx.shared.ChapterUrls, TextList{"http://gallery.test/set/12/"});

    // Nothing more is listed when the page or the address does not match.
    EXPECT_FALSE(frame::ListGallery(ctx, listing, address, "no gallery"));
    EXPECT_FALSE(frame::ListGallery(ctx, listing, "no address", page));
    EXPECT_EQ(ctx.shared.ChapterNames.size(), 1u);
    EXPECT_EQ(ctx.shared.ChapterUrls.size(), 1u);

    // A gallery whose page names it in another group and gives no date.
    PlainContext other;
    ASSERT_TRUE(frame::ListGallery(other, {.addressPattern = "sample.folder", .pagePattern = "sample.title", .nameGroup = 2,
                                           .dateGroup = 0, .collection = Gbk("图集")},
                                   address, page));
    EXPECT_EQ(other.updateText, Gbk("未知"));
    EXPECT_EQ(other.shared.ChapterNames, TextList{"20240601"});
}

// A header pattern fills the info fields from the groups a site names, "未知" for a group of 0;
// a page it does not match leaves them as they were.
TEST(FrameSteps, ReadHeaderFillsTheInfoFieldsFromItsGroups)
{
    const std::string page = Gbk("<h1 class=\"title\"> 秋の写真 </h1> <em>标题=20240601</em>");
    const struct {
        frame::HeaderGroups groups;
        const char* title;
        const char* state;
        const char* date;
    } rows[] = {
        {{}, "秋の写真", "20240601", ""},
        {{.state = 0, .date = 2}, "秋の写真", "未知", "20240601"},
        {{.title = 2, .state = 1, .date = 0}, "20240601", "秋の写真", "未知"},
    };
    for (const auto& row : rows) {
        PlainContext ctx;
        ASSERT_TRUE(frame::ReadHeader(ctx, "sample.title", page, row.groups)) << row.title;
        EXPECT_EQ(ctx.titleText, Gbk(row.title));
        EXPECT_EQ(ctx.infoText, Gbk(row.state));
        EXPECT_EQ(ctx.updateText, Gbk(row.date));
        // The groups stay readable for what the site reads next.
        EXPECT_EQ(ctx.shared.SharedMatcher.match(2), "20240601");

        EXPECT_FALSE(frame::ReadHeader(ctx, "sample.title", "no header", row.groups));
        EXPECT_EQ(ctx.titleText, Gbk(row.title));
        EXPECT_EQ(ctx.infoText, Gbk(row.state));
        EXPECT_EQ(ctx.updateText, Gbk(row.date));
    }
}

// Every match of a chapter pattern is listed in the page's order, both groups trimmed, the first
// made into an address; messages run before each.
TEST(FrameSteps, ListChaptersListsEveryMatchInPageOrder)
{
    PlainContext ctx;
    ctx.shared.ChapterNames = {"kept"};
    ctx.shared.ChapterUrls = {"http://x.test/kept"};
    const std::string page = Gbk("<h1 class=\"title\"> c/1 </h1><em>标题=11</em> <h1 class=\"title\">c/2</h1> <em>标题=12</em>");
    const int pumps = ctx.messagePumps;
    frame::ListChapters(ctx, "sample.title", page, [](const std::string& found) { return "http://x.test/" + found; });
    EXPECT_EQ(ctx.shared.ChapterNames, (TextList{"kept", "11", "12"}));
    EXPECT_EQ(ctx.shared.ChapterUrls, (TextList{"http://x.test/kept", "http://x.test/c/1", "http://x.test/c/2"}));
    EXPECT_EQ(ctx.messagePumps - pumps, 2);

    frame::ListChapters(ctx, "sample.title", "no chapter", [](const std::string& found) { return found; });
    EXPECT_EQ(ctx.shared.ChapterNames.size(), 3u);
}

// A gallery's walk: its address as the Referer of every page, past the preset of 5 when the
// pages say so, a missing page skipped, the gauge moving without a progress text.
TEST_F(FrameTest, GalleryWalkSendsItsRefererAndSkipsMissingPages)
{
    const std::string referer = Faults + "/gallery/";
    const auto address = [](int i) { return i == 2 ? Faults + "/notfound" : Faults + "/walk/" + std::to_string(i) + "?of=7"; };
    ASSERT_TRUE(frame::GalleryWalk(ctx, referer, address, [&](const std::string& body, int) { return ReadWalkPage(ctx, body); }));
    EXPECT_EQ(ctx.shared.PageLinks, (TextList{Faults + "/pic/1.jpg", Faults + "/pic/3.jpg", Faults + "/pic/4.jpg",
                                              Faults + "/pic/5.jpg", Faults + "/pic/6.jpg", Faults + "/pic/7.jpg"}));
    EXPECT_EQ(ctx.gauge, (std::vector<int>{14, 42, 57, 71, 85, 100}));
    EXPECT_TRUE(ctx.statusText.empty());
    EXPECT_EQ(ctx.client.referer(), "");
    const std::string log = sampleWeb().log();
    size_t referers = 0;
    for (size_t at = log.find("Referer: " + referer + "\""); at != std::string::npos; at = log.find("Referer: " + referer + "\"", at + 1))
        ++referers;
    EXPECT_EQ(referers, 7u);
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 7) << "the missing page is not asked again";
}

TEST_F(FrameTest, RestoreTableHoldsAfterAScraperThatThrows)
{
    const auto scraper = [&] {
        frame::ScraperGuard guard(ctx);
        frame::KeepAliveMode(ctx.client, true);
        frame::FollowRedirects(ctx.client, true);
        ctx.client.setReferer("http://www.manhua3.test/");
        frame::CaseInsensitiveMatching(ctx, true);
        throw ConversionError("'x' is not a number");
    };
    EXPECT_THROW(scraper(), ConversionError);
    EXPECT_FALSE(ctx.client.http11());
    EXPECT_EQ(ctx.client.connectionHeader(), "close");
    EXPECT_FALSE(ctx.client.followRedirects());
    EXPECT_EQ(ctx.client.redirectMaximum(), 0);
    EXPECT_EQ(ctx.client.referer(), "");
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
}

TEST(FrameSteps, MatchLoopsAndCancel)
{
    PlainContext ctx;
    frame::LoadPattern(ctx, "sample.word", "one two three");
    std::vector<std::string> words;
    frame::MatchLoop(ctx.shared.SharedMatcher, [&](Matcher& m) { words.push_back(m.match(1)); });
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two", "three"}));

    frame::LoadPattern(ctx, "sample.word", "one two three");
    ctx.shared.CancelFlag = true;
    int read = 0;
    frame::CancellableMatchLoop(ctx, [&](Matcher&) { ++read; });
    EXPECT_EQ(read, 0);

    frame::LoadPattern(ctx, "sample.word", "");
    frame::MatchLoop(ctx.shared.SharedMatcher, [&](Matcher&) { ++read; });
    EXPECT_EQ(read, 0);
}

TEST(FrameSteps, PatternAroundAPageText)
{
    PlainContext ctx;
    const std::string page = R"(<a href="/12/x"> <a href="/34/y"> <a href="/12/z">)";
    frame::LoadPatternAround(ctx, "sample.before", "12", "sample.after", page);
    std::vector<std::string> found;
    frame::MatchLoop(ctx.shared.SharedMatcher, [&](Matcher& m) { found.push_back(m.match(1)); });
    EXPECT_EQ(found, (std::vector<std::string>{"x", "z"}));
    EXPECT_THROW(frame::LoadPatternAround(ctx, "sample.before", "(", "sample.after", page), PatternError);
}

TEST(FrameSteps, ReverseListsKeepsNamesAndAddressesTogether)
{
    SharedState state;
    frame::ReverseLists(state);
    EXPECT_TRUE(state.ChapterUrls.empty());

    state.ChapterNames = {"only"};
    state.ChapterUrls = {"u"};
    frame::ReverseLists(state);
    EXPECT_EQ(state.ChapterNames, TextList{"only"});
    EXPECT_EQ(state.ChapterUrls, TextList{"u"});

    state.ChapterNames = {"1", " 2 ", "3"};
    state.ChapterUrls = {"a", "b", "c", "surplus"};
    frame::ReverseLists(state, [](const std::string& s) { return s == " 2 " ? "2" : s; });
    EXPECT_EQ(state.ChapterNames, (TextList{"3", "2", "1"}));
    EXPECT_EQ(state.ChapterUrls, (TextList{"c", "b", "a"}));
}

TEST(FrameSteps, InfoFieldsTrimAndUnknown)
{
    PlainContext ctx;
    frame::InfoFields(ctx, "  T ", "", " 2008 ", true);
    EXPECT_EQ(ctx.titleText, "T");
    EXPECT_EQ(ctx.infoText, "\xCE\xB4\xD6\xAA"); // "未知" in GBK
    EXPECT_EQ(ctx.updateText, "2008");
}

// Names guessed from a sample page stand when the sample confirms them; else the pages are walked.
TEST_F(FrameTest, GuessedNamesStandOrTheChapterIsWalked)
{
    const std::string folder = Faults + "/pic/";
    const TextList walked = {Faults + "/pic/1.jpg", Faults + "/pic/2.jpg", Faults + "/pic/3.jpg"};
    struct Row {
        std::optional<frame::GuessSample> sample;
        TextList links;
    };
    const Row rows[] = {
        {frame::GuessSample{folder, "004005.png", 6},
         {folder + "000001.png", folder + "001002.png", folder + "002003.png", folder + "003004.png",
          folder + "004005.png", folder + "005006.png"}},
        {frame::GuessSample{folder, "x.png", 5}, walked},                       // the fifth is not the sample
        {frame::GuessSample{folder, "x", 4},                                     // nothing to check; no extension
         {folder + "000001", folder + "001002", folder + "002003", folder + "003004"}},
        {frame::GuessSample{folder, "x.png", 3}, {folder + "000001.png", folder + "001002.png", folder + "002003.png"}},
        {frame::GuessSample{folder, "001002.png", 2}, walked},                   // too few to prove anything
        {frame::GuessSample{folder, "x.png", 0}, walked},
        {std::nullopt, walked},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.shared.PageLinks = {"left over"};
        EXPECT_TRUE(frame::GuessThenWalk(ctx, row.sample, Walk(5, 3),
                                         [&](const std::string& body, int) { return ReadWalkPage(ctx, body); }));
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << (row.sample ? row.sample->name : "no sample");
        EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), row.links == walked ? 3 : 0);
    }
}
