// SPDX-License-Identifier: GPL-3.0-or-later
// Site 4 against its sample site: cell-by-cell lists, the relay form post and its fallbacks.
#include "sites/group1/group1.h"
#include "sites/sites.h"
#include "sites/group1/group1.h"
#include "sitetest.h"

namespace {

const std::string Telecom = "http://ctc.comic4b.test";
const std::string Netcom = "http://cnc.comic4b.test";

class Site4Test : public SiteTest {
protected:
    void LogIn() { ctx.client.setCustomHeaders({Site4CookieLine("reader01", "secret01")}); }
};

TextList Pictures(int chapter, int count)
{
    return NumberedPictures(Telecom + "/pic/" + std::to_string(chapter) + "/0", count);
}

} // namespace

TEST_F(Site4Test, IndexCellsGiveInfoAndChaptersInPageOrder)
{
    const TextList sanguo = GbkList({"第三卷 五丈原", "第二卷 赤壁", "第一卷 桃园"});
    const ListRow rows[] = {
        // "return opw" page: the related link in the other shape is no chapter.
        {"http://www.comic4b.test/type.aspx?id=3", true, "Star Voyage", "连载中", "2024-04-12",
         {"Episode 12", "Episode 11", "Episode 10", "Episode 9", "Episode 8", "Episode 7", "Episode 6",
          "Episode 5", "Episode 4", "Episode 3", "Episode 2", "Episode 1"},
         Telecom + "/display.aspx?id=312"},
        {"http://cnc.comic4b.test/type.aspx?id=7", false, "三国演义", "完结", "2022-12-31", sanguo,
         Netcom + "/display.aspx?id=703"},
        // "return opw" as the page's very first words does not make it a "return opw" page.
        {"http://www.comic4b.test/type.aspx?id=9", true, "三国演义", "完结", "2022-12-31", sanguo,
         Telecom + "/display.aspx?id=703"},
    };
    for (const ListRow& row : rows)
        ExpectListed(Site4ListScraper, row);
}

TEST_F(Site4Test, ChapterLinesBecomeLinksThroughTheRelay)
{
    struct Row {
        std::string chapter;
        bool telecom;
        bool loggedIn;
        TextList links;
        const char* host;         // the line host that must have served the chapter
        std::string servedPath;   // the path it served it at
    };
    const Row rows[] = {
        {Telecom + "/display.aspx?id=301", true, true, Pictures(301, 4), "ctc.comic4b.test", "/display.aspx?id=301"},
        // A telecom address read on the netcom line moves to the netcom host.
        {Telecom + "/display.aspx?id=702", false, true, Pictures(702, 5), "cnc.comic4b.test", "/display.aspx?id=702"},
        // 302: asked again at the line prefix + Location.
        {Telecom + "/display.aspx?id=901", true, true, Pictures(901, 3), "ctc.comic4b.test", "/show.aspx?id=901"},
        {Telecom + "/display.aspx?id=901", false, true, Pictures(901, 3), "cnc.comic4b.test", "/show.aspx?id=901"},
        // Without the login cookie the page has no lines and the relay will not read it either.
        {Telecom + "/display.aspx?id=301", true, false, {}, "ctc.comic4b.test", "/display.aspx?id=301"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.telecom = row.telecom;
        if (row.loggedIn)
            LogIn();
        else
            ctx.client.clearCustomHeaders();
        frame::RunScraper(ctx, Site4ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter;
        EXPECT_EQ(PathRequests(row.host, row.servedPath), 1) << row.chapter;
        EXPECT_NE(HostLog(row.host).find("Referer: " + Telecom + "/"), std::string::npos) << row.chapter;
        EXPECT_EQ(ctx.client.referer(), "");
        EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
    }
    ExpectPictures(Pictures(702, 5));
}

TEST_F(Site4Test, RelayWithoutLinksFallsBackToTheAddressQuery)
{
    LogIn();
    frame::RunScraper(ctx, Site4ChapterScraper, Telecom + "/display.aspx?id=902");
    EXPECT_EQ(ctx.shared.PageLinks, Pictures(902, 3));
    EXPECT_EQ(PathRequests("relay.inkreel-home.test", "/site4?url=" + Telecom + "/display.aspx?id=902"), 1)
        << "the chapter address goes unencoded";
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
}
