// SPDX-License-Identifier: GPL-3.0-or-later
// Site 8 against its sample site: the stub index and the relay's cookies, and the chapter crawl.
#include "sites/group2/group2.h"
#include "sites/sites.h"
#include "sitetest.h"

namespace {

const std::string Main = "www.comic8.test";
const std::string Relay = "relay.inkreel-home.test";

class Site8Test : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        // A crawl asks for some two hundred addresses a chapter; only a crawl stuck for good ends.
        ctx.onProcessMessages = [this] {
            if (ctx.messagePumps > 50000)
                ctx.shared.CancelFlag = true;
        };
    }
};

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TextList Pictures(int chapter, int count)
{
    return NumberedPictures("http://img.comic8.test/4501/" + std::to_string(chapter) + "/0", count);
}

} // namespace

TEST_F(Site8Test, IndexListsChaptersAsTheyStandOrThroughTheRelay)
{
    struct Row {
        ListRow list;
        const char* referer;  // what the chapter pages will be asked with
        TextList headers;     // left on the page client for the collection
    };
    const Row rows[] = {
        {{"http://www.comic8.test/html/4502/", true, "淺草東京物語", "連載中", "2024-06-05",
          GbkList({"第3話 億萬塡瑋", "第2話 淺草", "第1話 東京"}), "http://www.comic8.test/html/4502/volume3.htm"},
         "http://www.comic8.test/html/4502/volume1.htm?p=2", {}},
        // One chapter without a name: the relay lists them, behind the cookies it handed out.
        {{"http://www.comic8.test/html/4503/", true, "妖怪名录", "完结", "2023-09-30",
          GbkList({"第3回 归来", "第2回 山路", "第1回 出发"}), "http://www.comic8.test/html/4503/volume3.htm?p=2"},
         "http://www.comic8.test/html/4503/volume1.htm?p=2", {"Cookie: sid=s8;pass=p8;key=k8;"}},
    };
    for (const Row& row : rows) {
        ctx.client.clearCustomHeaders();
        ExpectListed(FindSite(8).list, row.list);
        EXPECT_EQ(ctx.shared.Site8Referer, row.referer);
        EXPECT_EQ(ctx.client.customHeaders(), row.headers);
        EXPECT_FALSE(ctx.client.followRedirects());
    }
    EXPECT_EQ(PathRequests(Relay, "/site8"), 1);
}

TEST_F(Site8Test, CookieJarGrowsByNewCookiesWithTheirSemicolon)
{
    struct Row {
        const char* query;
        const char* jar;
        const char* gathered;
    };
    const Row rows[] = {
        // "bare=1" has no ";".
        {"?c=1", "", "sid=s8;"},
        // "sid=s8;" again is not added twice; the relay answers "?c=2" only to the jar of "?c=1".
        {"?c=2", "sid=s8;", "sid=s8;pass=p8;"},
        {"?c=2", "", ""},
        {"?c=3", "sid=s8;pass=p8;", "sid=s8;pass=p8;key=k8;"},
    };
    const std::string referer = "http://www.comic8.test/html/4503/";
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.client.setCustomHeaders({"X-Left: over"});
        EXPECT_EQ(GatherCookies(ctx, "http://relay.inkreel-home.test/site8" + std::string(row.query), referer, row.jar),
                  row.gathered)
            << row.query << " " << row.jar;
        EXPECT_TRUE(ctx.client.customHeaders().empty());
        const std::string log = HostLog(Relay);
        EXPECT_EQ(Occurrences(log, "Cookie: "), *row.jar ? 1 : 0) << row.query << " " << row.jar;
        EXPECT_EQ(Occurrences(log, "Cookie: " + std::string(row.jar) + "\""), *row.jar ? 1 : 0);
        EXPECT_EQ(Occurrences(log, "Referer: " + referer), 1);
        EXPECT_EQ(Occurrences(log, "X-Left"), 0);
    }
}

// A request that fails gives no cookie: neither the cookies of the answer before it, nor those of
// its own error page.
TEST_F(Site8Test, AFailedRequestGivesNoCookies)
{
    const std::string faults = "http://faults.inkreel.test";
    std::string page;
    ASSERT_TRUE(frame::FetchOnce(ctx, faults + "/cookie?earlier=1", page));
    sampleWeb().set("down.relay.inkreel-home.test", "1");
    EXPECT_EQ(GatherCookies(ctx, "http://relay.inkreel-home.test/site8?c=1", "", "sid=s8;"), "sid=s8;");
    EXPECT_EQ(GatherCookies(ctx, faults + "/status/500?error=1", "", "sid=s8;"), "sid=s8;");
}

TEST_F(Site8Test, CrawlReadsEveryPageAndScriptOnceAndNothingElse)
{
    ctx.shared.Site8Referer = "http://www.comic8.test/html/4501/volume1.htm?p=2";
    const std::string chapter = "http://www.comic8.test/html/4501/volume10.htm";
    frame::RunScraper(ctx, FindSite(8).chapter, chapter);
    // Page 1, a picture repeated in a script, the prefix from a "/" link, the middle from a bare
    // name, the last from an escaped absolute link.
    EXPECT_EQ(ctx.shared.PageLinks, Pictures(10, 5));
    ExpectPictures(ctx.shared.PageLinks);

    const std::string path = "/html/4501/volume10.htm";
    EXPECT_EQ(PathRequests(Main, path), 1);
    for (int page = 1; page <= 200; ++page)
        ASSERT_EQ(PathRequests(Main, path + "?p=" + std::to_string(page)), 1) << page;
    struct Row {
        const char* path;
        int requests;
    };
    const Row rows[] = {
        {"/js/c8/config.js", 1}, {"/html/4501/pics10.js", 1}, {"/js/c8/4501/10.js", 1},
        {"/js3/count.js", 0},   // the site's counter
        {"/html/4501/", 0},     // the way back to the index
    };
    for (const Row& row : rows)
        EXPECT_EQ(PathRequests(Main, row.path), row.requests) << row.path;
    EXPECT_EQ(sampleWeb().requests(Main), 204) << "no address twice";
    EXPECT_EQ(sampleWeb().requests("ads.elsewhere8.test"), 0);
    EXPECT_EQ(Occurrences(HostLog(Main), "Referer: " + ctx.shared.Site8Referer + "\""), 204);
    EXPECT_TRUE(ctx.client.referer().empty());
}

TEST_F(Site8Test, GatheredTextTakesARepeatedPageOnceAndLosesItsEscapes)
{
    const std::string text = Site8ChapterText(ctx, "http://www.comic8.test/html/4501/volume2.htm");
    // The chapter page and its "?p=1" are the same page.
    EXPECT_EQ(Occurrences(text, Gbk("下一页")), 1);
    EXPECT_EQ(Occurrences(text, Gbk("上一页")), 1);
    EXPECT_NE(text.find("url = http://www.comic8.test/js/c8/4501/2.js;"), std::string::npos);
    EXPECT_NE(text.find("<img src=/images/loading.gif>"), std::string::npos);
    EXPECT_EQ(text.find_first_of("'\"\\"), std::string::npos);
}

TEST_F(Site8Test, EmptyAnswerIsAskedAgainAndNotFoundIsPassedBy)
{
    sampleWeb().set("site8.empty", "1");
    frame::RunScraper(ctx, FindSite(8).chapter, "http://www.comic8.test/html/4501/volume4.htm");
    EXPECT_EQ(ctx.shared.PageLinks, Pictures(4, 5));
    EXPECT_EQ(PathRequests(Main, "/html/4501/volume4.htm?p=2"), 2);
    EXPECT_EQ(PathRequests(Main, "/html/4501/volume4.htm?p=3"), 1);
    EXPECT_EQ(ctx.statusText, Gbk("正在分析图片连接[205/1]")) << "every attempt counts";
}
