// SPDX-License-Identifier: GPL-3.0-or-later
// Site 22 against its sample site: the relay's two answers, the chapter rows it skips, and the
// walk over pages of two pictures on the server the chapter's number picks.
#include "sites/sites.h"
#include "sitetest.h"

namespace {

class Site22Test : public SiteTest {};

const std::string RelayHost = "relay.inkreel-home.test";
const std::string Index = "http://www.comic22.test/manhua/5124/";
const TextList Servers = {"http://img1.comic22.test", "http://img2.comic22.test", "http://img3.comic22.test"};

// Requests to `host` that carried exactly this Referer.
int WithReferer(const std::string& host, const std::string& referer)
{
    const std::string log = HostLog(host), wanted = "\"Referer: " + referer + "\"";
    int count = 0;
    for (size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1))
        ++count;
    return count;
}

} // namespace

// The relay is asked with the index as Referer and its redirect followed; whatever it answers,
// the scraper itself leaves no Referer and no redirect following behind.
TEST_F(Site22Test, RelayAnswersDecideServersAndChapters)
{
    struct Row {
        const char* fault;  // state key set to its value, "" for none
        const char* value;
        TextList servers;   // PictureServers after the analysis
        size_t chapters;
    };
    const Row rows[] = {
        // The commented-out server is not read.
        {"", "", Servers, 10},
        {"site22.servers", "none", {}, 0},
        {"site22.host", "none", Servers, 0},
        // A relay that does not answer leaves the servers of the last analysis.
        {"down.relay.inkreel-home.test", "1", {"left"}, 0},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        if (*row.fault)
            sampleWeb().set(row.fault, row.value);
        ctx.shared.PictureServers = {"left"};
        ctx.shared.ChapterNames.clear();
        ctx.shared.ChapterUrls.clear();
        FindSite(22).list(ctx, Index);  // without the drivers' guard
        EXPECT_EQ(ctx.shared.PictureServers, row.servers) << row.fault;
        EXPECT_EQ(ctx.shared.ChapterNames.size(), row.chapters) << row.fault;
        EXPECT_EQ(ctx.client.referer(), "") << row.fault;
        EXPECT_FALSE(ctx.client.followRedirects()) << row.fault;
    }
    sampleWeb().reset();
    frame::RunScraper(ctx, FindSite(22).list, Index);
    EXPECT_EQ(PathRequests(RelayHost, "/site22"), 1);
    EXPECT_EQ(PathRequests(RelayHost, "/site22?list"), 1) << "the redirect is followed";
    EXPECT_EQ(PathRequests(RelayHost, "/site22?server"), 1);
    EXPECT_EQ(WithReferer(RelayHost, Index), 3);
    EXPECT_EQ(WithReferer("www.comic22.test", Index), 0) << "the index itself goes without";
}

// Rows marked "秃头" or "盗下" and a chapter named twice in a row are left out; quotes go from
// the paths and every spelling of the first page leaves the chapter's folder.
TEST_F(Site22Test, ChapterRowsSkippedAndCleaned)
{
    frame::RunScraper(ctx, FindSite(22).list, Index);
    TextList expected;
    for (int k = 10; k >= 1; --k) {
        const char* servers[] = {"?s=1", "?s=2", "?s=3", "", "?s=9", "?s=1", "?s=2", "?s=3", "?s=1", "?s=2"};
        expected.push_back(Index + (k < 10 ? "0" : "") + std::to_string(k) + "/" + servers[k - 1]);
    }
    EXPECT_EQ(ctx.shared.ChapterUrls, expected);
    for (const std::string& name : ctx.shared.ChapterNames) {
        EXPECT_EQ(name.find(Gbk("秃头")), std::string::npos) << name;
        EXPECT_EQ(name.find(Gbk("抢先")), std::string::npos) << name;
    }
}

TEST_F(Site22Test, ChapterPagesAndTheirServer)
{
    struct Row {
        std::string chapter;
        TextList servers;  // PictureServers left by an analysis
        size_t links;
        std::string first;           // the first link
        std::vector<std::string> asked, never;  // page paths asked for once, never asked for
    };
    const std::string base = "/manhua/5124/";
    const Row rows[] = {
        // Five pictures: pages 1, 3, 5, the last one's blank second picture dropped.
        {Index + "01/?s=1", Servers, 5, "http://img1.comic22.test/5124/01/001.jpg",
         {base + "01/1.htm", base + "01/3.htm", base + "01/5.htm"}, {base + "01/2.htm", base + "01/7.htm"}},
        {Index + "02/?s=2", Servers, 20, "http://img2.comic22.test/5124/02/001.jpg", {base + "02/19.htm"}, {base + "02/21.htm"}},
        // A number past the list takes the last server.
        {Index + "05/?s=9", Servers, 4, "http://img3.comic22.test/5124/05/001.jpg", {base + "05/3.htm"}, {base + "05/5.htm"}},
        // No number, a number below 1, or no servers at all: no links and no page asked for.
        {Index + "04/", Servers, 0, "", {}, {base + "04/1.htm"}},
        {Index + "01/?s=0", Servers, 0, "", {}, {base + "01/1.htm"}},
        {Index + "01/?s=-1", Servers, 0, "", {}, {base + "01/1.htm"}},
        {Index + "01/?s=1", {}, 0, "", {}, {base + "01/1.htm"}},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.shared.PictureServers = row.servers;
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(22).chapter, row.chapter);
        ASSERT_EQ(ctx.shared.PageLinks.size(), row.links) << row.chapter;
        if (row.links > 0) {
            EXPECT_EQ(ctx.shared.PageLinks.front(), row.first) << row.chapter;
        }
        for (const std::string& link : ctx.shared.PageLinks)
            EXPECT_EQ(link.find("s.gif"), std::string::npos) << link;
        for (const std::string& path : row.asked)
            EXPECT_EQ(PathRequests("www.comic22.test", path), 1) << path;
        for (const std::string& path : row.never)
            EXPECT_EQ(PathRequests("www.comic22.test", path), 0) << path;
        EXPECT_FALSE(ctx.client.http11());
    }
}

// Two pictures a page: page 5 of 20 pictures shows 2 of 10.
TEST_F(Site22Test, ProgressShowsHalves)
{
    std::vector<std::string> shown;
    ctx.onProcessMessages = [&] {
        if (!ctx.statusText.empty() && (shown.empty() || shown.back() != ctx.statusText))
            shown.push_back(ctx.statusText);
    };
    ctx.shared.PictureServers = Servers;
    frame::RunScraper(ctx, FindSite(22).chapter, Index + "02/?s=2");
    shown.push_back(ctx.statusText);
    std::vector<std::string> expected;
    for (int page = 0; page < 10; ++page)
        expected.push_back(Gbk("正在分析图片连接[") + std::to_string(page) + "/10]");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sampleWeb().connections("www.comic22.test"), 1) << "one kept-alive connection for the walk";
}

// Faults on page 3 of the five-picture chapter, and pages that never show a picture.
TEST_F(Site22Test, WalkFaults)
{
    const std::string page3 = "www.comic22.test/manhua/5124/01/3.htm";
    const std::string img = "http://img1.comic22.test/5124/01/";
    struct Row {
        const char* key;
        const char* value;
        TextList links;
        int page3Requests;
        std::vector<std::string> never;
    };
    const Row rows[] = {
        // An empty answer adds nothing, never the page before's pictures.
        {"fault.", "empty", {img + "001.jpg", img + "002.jpg", img + "005.jpg"}, 1, {}},
        // A request that fails is asked again.
        {"fault.", "once", {img + "001.jpg", img + "002.jpg", img + "003.jpg", img + "004.jpg", img + "005.jpg"}, 2, {}},
        // A 404 ends the walk: the chapter has no page past it.
        {"fault.", "404", {img + "001.jpg", img + "002.jpg"}, 1, {"/manhua/5124/01/5.htm"}},
        // Pages without pictures keep the preset until the 404 past the chapter ends the walk.
        {"site22.nomatch", "1", {}, 1, {"/manhua/5124/01/9.htm"}},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        const std::string key = row.key;
        sampleWeb().set(key == "fault." ? key + page3 : key, row.value);
        ctx.shared.PictureServers = Servers;
        frame::RunScraper(ctx, FindSite(22).chapter, Index + "01/?s=1");
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.value;
        EXPECT_EQ(PathRequests("www.comic22.test", "/manhua/5124/01/3.htm"), row.page3Requests) << row.value;
        for (const std::string& path : row.never)
            EXPECT_EQ(PathRequests("www.comic22.test", path), 0) << path;
        EXPECT_FALSE(ctx.shared.CancelFlag) << row.value;
    }
}
