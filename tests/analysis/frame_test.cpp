// The scrapers' shared steps against the sample-site server.
#include "analysis/frame.h"
#include "text/errors.h"
#include "support/plaincontext.h"
#include "support/sampleweb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

} // namespace

TEST_F(FrameTest, KeepAliveWalkUsesOneConnectionAndPlainFetchesOneEach)
{
    const auto page = [](int i) { return Faults + "/walk/" + std::to_string(i) + "?of=10"; };
    ASSERT_TRUE(frame::PageWalk(ctx, 10, page, "sample.walk", [](Matcher& m, int) { return std::stoi(m.match(2)); }));
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 10);
    EXPECT_EQ(sampleWeb().connections("faults.inkreel.test"), 1);
    EXPECT_FALSE(ctx.client.http11()) << "the walk switches keep-alive off again";

    sampleWeb().reset();
    std::string body;
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(frame::StandardFetchA(ctx, page(i), body));
    EXPECT_EQ(sampleWeb().connections("faults.inkreel.test"), 10);
}

TEST_F(FrameTest, PageWalkFollowsThePageCountThePagesReport)
{
    const auto page = [](int i) { return Faults + "/walk/" + std::to_string(i) + "?of=12"; };
    ASSERT_TRUE(frame::PageWalk(ctx, 5, page, "sample.walk", [&](Matcher& m, int) {
        ctx.shared.PageLinks.push_back(m.match(3));
        return std::stoi(m.match(2));
    }));
    ASSERT_EQ(ctx.shared.PageLinks.size(), 12u);
    EXPECT_EQ(ctx.shared.PageLinks.back(), Faults + "/pic/12.jpg");
    EXPECT_EQ(ctx.statusText.substr(ctx.statusText.size() - 7), "[12/12]");
}

TEST_F(FrameTest, StandardFetchRetriesUntilSuccessAndStopsOnCancel)
{
    std::string body;
    ASSERT_TRUE(frame::StandardFetchA(ctx, Faults + "/flaky/a?fails=2", body));
    EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 3);
    EXPECT_NE(body.find("<html>"), std::string::npos);

    frame::KeepAliveMode(ctx.client, true);
    ASSERT_TRUE(frame::StandardFetchB(ctx, Faults + "/flaky/b?fails=2", body));

    // A server that never answers well: the retries end once the window closes.
    ctx.onProcessMessages = [&] {
        if (ctx.messagePumps >= 4)
            ctx.shared.CancelFlag = true;
    };
    EXPECT_FALSE(frame::StandardFetchA(ctx, Faults + "/status/500", body));
    ctx.shared.CancelFlag = false;
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ctx.shared.CancelFlag = true;
    });
    EXPECT_FALSE(frame::StandardFetchB(ctx, Faults + "/status/500", body));
    closer.join();
    EXPECT_GT(sampleWeb().requests("faults.inkreel.test"), 5) << "form (b) retries at once";
}

TEST_F(FrameTest, SingleFetchFailureKeepsTheBody)
{
    std::string body = "before";
    EXPECT_FALSE(frame::SingleFetch(ctx, Faults + "/notfound", body));
    EXPECT_EQ(body, "before");
    EXPECT_EQ(ctx.client.lastStatus(), 404);
    EXPECT_TRUE(frame::SingleFetch(ctx, Faults + "/empty", body));
    EXPECT_EQ(body, "before");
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
