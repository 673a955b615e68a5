// SPDX-License-Identifier: GPL-3.0-or-later
// The page walks of sites 18 to 21 against their sample sites: page addresses, presets, dropped
// and missing pages, progress, and the gallery's cookies and Referer.
#include "sites/sites.h"
#include "sitetest.h"

#include <set>

namespace {

class Group5WalkTest : public SiteTest {};

} // namespace

// A chapter whose pages never show a picture is walked to the preset and gives nothing.
TEST_F(Group5WalkTest, UnreadPagesRunToThePreset)
{
    struct Row {
        int code;
        const char* fault;
        const char* chapter;
        const char* host;
        std::string lastPage;  // the preset's page
        std::string pastLast;  // never asked for
    };
    const Row rows[] = {
        {18, "site18.nomatch", "http://www.comic18.test/view/612/3-", "www.comic18.test",
         "/view/612/3-99.htm", "/view/612/3-100.htm"},
        {19, "site19.nomatch", "http://www.comic19.test/go/331-02", "www.comic19.test",
         "/go/331-02_5.htm", "/go/331-02_6.htm"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        sampleWeb().set(row.fault, "1");
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        EXPECT_TRUE(ctx.shared.PageLinks.empty()) << row.chapter;
        EXPECT_EQ(PathRequests(row.host, row.lastPage), 1) << row.chapter;
        EXPECT_EQ(PathRequests(row.host, row.pastLast), 0) << row.chapter;
        EXPECT_EQ(sampleWeb().connections(row.host), 1) << "one kept-alive connection for the walk";
        EXPECT_FALSE(ctx.client.http11());
    }
}

TEST_F(Group5WalkTest, PagesFollowTheChapterAddressAndTheCountThePagesReport)
{
    struct Row {
        int code;
        const char* chapter;
        const char* host;
        std::vector<std::string> asked;  // pages asked for once each
        std::vector<std::string> never;
        size_t links;
        const char* status;  // progress text at the end
    };
    const Row rows[] = {
        // No separator after an address ending in "-".
        {18, "http://www.comic18.test/view/612/3-", "www.comic18.test",
         {"/view/612/3-1.htm", "/view/612/3-2.htm", "/view/612/3-3.htm"}, {"/view/612/3-4.htm"}, 3,
         "[3/3]"},
        // Seven pages past the preset of 5; the last page's advertisement is dropped, its count
        // and progress stand.
        {19, "http://www.comic19.test/go/331-05", "www.comic19.test",
         {"/go/331-05_1.htm", "/go/331-05_6.htm", "/go/331-05_7.htm"}, {"/go/331-05_8.htm"}, 6, "[7/7]"},
        // Odd pages only.
        {20, "_9101.html", "www.comic20.test",
         {"/comics/showVolpic_1_9101.html", "/comics/showVolpic_3_9101.html", "/comics/showVolpic_5_9101.html"},
         {"/comics/showVolpic_2_9101.html", "/comics/showVolpic_4_9101.html", "/comics/showVolpic_7_9101.html"}, 5,
         "[2/2]"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        for (const std::string& path : row.asked)
            EXPECT_EQ(PathRequests(row.host, path), 1) << path;
        for (const std::string& path : row.never)
            EXPECT_EQ(PathRequests(row.host, path), 0) << path;
        EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << row.chapter;
        EXPECT_EQ(ctx.statusText, Gbk("正在分析图片连接") + row.status) << row.chapter;
        for (const std::string& link : ctx.shared.PageLinks)
            EXPECT_EQ(link.find("advertisement"), std::string::npos) << link;
    }
}

TEST_F(Group5WalkTest, RelativeChapterPathsLoseTheirFirstPage)
{
    frame::RunScraper(ctx, FindSite(19).list, "http://www.comic19.test/go/list_331.html");
    ASSERT_EQ(ctx.shared.ChapterUrls.size(), 12u);
    EXPECT_EQ(ctx.shared.ChapterUrls[0], "http://www.comic19.test/go/331-12");  // 331-12_1.html
    EXPECT_EQ(ctx.shared.ChapterUrls[8], "http://www.comic19.test/go/331-04");  // 331-04_1.htm
}

// Two pictures a page: the progress shows halves of the page number and of the count.
TEST_F(Group5WalkTest, VolumeProgressShowsHalves)
{
    std::vector<std::string> shown;
    ctx.onProcessMessages = [&] {
        if (!ctx.statusText.empty() && (shown.empty() || shown.back() != ctx.statusText))
            shown.push_back(ctx.statusText);
    };
    frame::RunScraper(ctx, FindSite(20).chapter, "_9102.html");
    shown.push_back(ctx.statusText);
    std::vector<std::string> expected;
    for (const char* text : {"[0/5]", "[1/5]", "[2/5]", "[3/5]", "[4/5]"})
        expected.push_back(Gbk("正在分析图片连接") + text);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ctx.shared.PageLinks.size(), 10u);
}

TEST_F(Group5WalkTest, GalleryWalkMovesTheGaugeAndKeepsTheLastPagesFirstCookie)
{
    const std::string chapter = "http://www.comic21.test/ecms/pic/1191";
    frame::RunScraper(ctx, FindSite(21).chapter, chapter);
    EXPECT_EQ(ctx.shared.PageLinks.size(), 7u);
    EXPECT_EQ(ctx.gauge, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
    EXPECT_EQ(ctx.shared.PictureCookie, "ecmspic=1191p7;") << "a bare cookie without \";\" gives nothing";
    EXPECT_TRUE(ctx.statusText.empty()) << "no progress text, only the gauge";

    // Every page is asked for with the gallery as Referer, which goes with the walk.
    const std::string log = HostLog("www.comic21.test");
    size_t referers = 0;
    for (size_t at = log.find("Referer: " + chapter + "\""); at != std::string::npos; at = log.find("Referer: " + chapter + "\"", at + 1))
        ++referers;
    EXPECT_EQ(referers, 7u);
    EXPECT_EQ(ctx.client.referer(), "");
}

// A page answered 404 is given up: it adds no picture, and the page before is not read again.
TEST_F(Group5WalkTest, MissingGalleryPageAddsNothing)
{
    sampleWeb().set("site21.missing", "3");
    frame::RunScraper(ctx, FindSite(21).chapter, "http://www.comic21.test/ecms/pic/1191");
    TextList expected;
    for (const int n : {1, 2, 4, 5, 6, 7})
        expected.push_back("http://www.comic21.test/uploads/images/1191/0" + std::to_string(n) + ".jpg");
    EXPECT_EQ(ctx.shared.PageLinks, expected);
    EXPECT_EQ(PathRequests("www.comic21.test", "/ecms/pic/1191_3.html"), 1) << "not asked for again";
}
