// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis driver's outcomes for addresses it cannot analyse, and the site-4 login cookie.
#include "drivers/scandriver.h"
#include "support/plainmainview.h"
#include "support/sampleweb.h"
#include "text/errors.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

// Tests RunAnalysis on a PlainMainView whose context uses the sample web server, which SetUp
// resets before each test. The cases are a typed address that is invalid or belongs to no known
// site, a failed fetch after a good analysis, a site without scraper that is judged by the
// client's last HTTP status, and pages over the size cap. Each test checks the status text and
// colour, failTimer, the busy flag, the chapter list and the LastUrl that outcome leaves behind.
class ScanDriverTest : public ::testing::Test {
protected:
    ScanDriverTest() : view("/tmp/inkreel-scan-unused") {}
    void SetUp() override
    {
        sampleWeb().reset();
        view.ctx.useSampleWeb();
    }

    PlainMainView view;
};

} // namespace

TEST_F(ScanDriverTest, BadAddressesKeepThePreviousAnalysis)
{
    // "abc" is not an address, and the second address belongs to no known site. Both must give the
    // same bad-URL outcome.
    for (const char* typed : {"abc", "http://www.unknown.test/comic/1/"}) {
        view.lst = {"old chapter"};
        view.ctx.titleText = "Old";
        view.state().ChapterNames = {"old chapter"};
        view.state().LastUrl = "http://previous/";
        view.url = typed;
        RunAnalysis(view);
        EXPECT_EQ(view.statusText, Gbk("错误的URL")) << typed;
        EXPECT_EQ(view.statusColour, StatusColour::Failure);
        EXPECT_TRUE(view.failTimer);
        // The old chapter list and title stay on screen, but LastUrl is cleared.
        EXPECT_EQ(view.lst, std::vector<std::string>{"old chapter"});
        EXPECT_EQ(view.ctx.titleText, "Old");
        EXPECT_EQ(view.state().LastUrl, "");
        EXPECT_FALSE(view.busy);
    }
    // After the unknown site, SiteCode is -1 and the typed address is left unchanged.
    EXPECT_EQ(view.state().SiteCode, -1);
    EXPECT_EQ(view.url, "http://www.unknown.test/comic/1/");
}

// The failed fetch of this analysis is judged, not the answer of the one before it.
TEST_F(ScanDriverTest, ConnectionFailureAfterASuccessIsANetworkError)
{
    view.url = "http://www.manhua3.test/comic/hero/";
    // The first analysis succeeds, so the client holds a good answer before the failing fetch.
    ASSERT_TRUE(RunAnalysis(view));
    // Setting "down.<host>" makes that host fail to connect, so the next analysis reports a
    // network error.
    sampleWeb().set("down.www.manhua3.test", "1");
    EXPECT_FALSE(RunAnalysis(view));
    EXPECT_EQ(view.statusText, Gbk("网络连接出错"));
    EXPECT_EQ(view.state().LastUrl, "");
}

TEST_F(ScanDriverTest, SiteWithoutScraperIsJudgedByTheLastStatus)
{
    // The upper-case scheme is lower-cased in view.url, and the site is recognised with code 1.
    view.url = "HTTP://comic.kandian1.test/caricature/4411/";
    RunAnalysis(view);
    EXPECT_EQ(view.url, "http://comic.kandian1.test/caricature/4411/");
    EXPECT_EQ(view.state().SiteCode, 1);
    EXPECT_EQ(view.statusText, Gbk("网络连接出错")) << "no response received yet";
    EXPECT_TRUE(view.lst.empty());

    std::string body;
    // A direct get leaves status 200 on the client. The next analysis reads that status and
    // reports a bad URL instead of a network error.
    view.ctx.client.get("http://faults.inkreel.test/ok", body);
    ASSERT_EQ(view.ctx.client.lastStatus(), 200);
    RunAnalysis(view);
    EXPECT_EQ(view.statusText, Gbk("错误的URL")) << "a 200 from an earlier request";
    EXPECT_TRUE(view.failTimer);
    EXPECT_FALSE(view.busy);
}

TEST_F(ScanDriverTest, APageTooLargeIsReportedAsSuchNotAsABadAddress)
{
    // Announced above the cap, or a small gzip body that inflates past it.
    for (const char* kind : {"length", "bomb"}) {
        // "length" announces a body above the cap, while "bomb" sends a small gzip body that
        // inflates past it.
        sampleWeb().set("site3.huge", kind);
        view.url = "http://www.manhua3.test/comic/hero/";
        std::string message;
        // The message is only filled if RunAnalysis throws PageTooLargeError, so the checks below
        // also require that throw. The status is still set before the error leaves.
        try {
            RunAnalysis(view);
        } catch (const PageTooLargeError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find("http://www.manhua3.test/comic/hero/"), std::string::npos) << kind << ": " << message;
        EXPECT_NE(message.find("too large"), std::string::npos) << kind << ": " << message;
        // The window shows the error report with that message, and this status beside it.
        EXPECT_EQ(view.statusText, Gbk("分析出错")) << kind;
        EXPECT_EQ(view.statusColour, StatusColour::Failure);
        EXPECT_FALSE(view.busy);
        EXPECT_TRUE(view.lst.empty());
    }
}
