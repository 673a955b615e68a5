// SPDX-License-Identifier: GPL-3.0-or-later
// Site 14 against its sample site: servers from the relay, skipped rows, chapter XML through the
// relay and the server number clamped to the list.
#include "group3test.h"
#include "sites/group3/group3.h"
#include "sitetest.h"

namespace {

const std::string RelayHost = "relay.inkreel-home.test";
const std::string Xml = "http://relay.inkreel-home.test/site14?url=http://www.comic14.test/cocoxml/";
const TextList Servers = {"http://img1.comic14.test", "http://img2.comic14.test", "http://img3.comic14.test"};

class Site14Test : public SiteTest {};

} // namespace

TEST_F(Site14Test, ServersFromTheRelayThenInfoAndChapters)
{
    const ListRow rows[] = {
        // Rows with server 16, "秃头" in the name or "盗下" in the link's title are skipped.
        {"http://www.comic14.test/comic/9911/", true, "铁拳少年", "连载中", "2024-05-30",
         GbkList({"第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         Xml + "9911/10.xml_s=3"},
        // Title suffixes "漫画" and "在线漫画" go; a title without one keeps the "|".
        {"http://www.comic14.test/comic/9912/", true, "東京億萬", "完結", "2022-02-22",
         GbkList({"第2話 瑋塡", "第1話 淺草"}), Xml + "9912/2.xml_s=1"},
        {"http://www.comic14.test/comic/9913/", true, "淺草", "連載", "2023-03-03", GbkList({"第2話", "第1話"}),
         Xml + "9913/2.xml_s=1"},
        {"http://www.comic14.test/comic/9914/", true, "塡瑋|", "連載", "2023-04-04", GbkList({"第1話 東京"}),
         Xml + "9914/1.xml_s=2"},
    };
    for (const ListRow& row : rows) {
        ctx.shared.PictureServers = {"left over"};
        ExpectListed(Site14ListScraper, row);
        // Spaces removed, the empty entry dropped, in the relay's order.
        EXPECT_EQ(ctx.shared.PictureServers, Servers) << row.address;
        EXPECT_FALSE(ctx.client.followRedirects());
        EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
    }
    EXPECT_EQ(PathRequests(RelayHost, "/site14?servers"), 4) << "once per analysis, through the relay's redirect";
}

TEST_F(Site14Test, NoServersNoChapters)
{
    sampleWeb().set("site14.servers", "none");
    ctx.shared.PictureServers = Servers;
    frame::RunScraper(ctx, Site14ListScraper, "http://www.comic14.test/comic/9911/");
    EXPECT_TRUE(ctx.shared.PictureServers.empty());
    EXPECT_TRUE(ctx.shared.ChapterNames.empty());
    EXPECT_TRUE(ctx.shared.ChapterUrls.empty());
    EXPECT_EQ(ctx.titleText, "");
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
}

TEST_F(Site14Test, ServerNumberClampedToTheList)
{
    struct Row {
        int k;
        const char* server;   // as the chapter address gives it
        const char* picked;   // the server its pictures are on
    };
    const Row rows[] = {
        {1, "0", "img1"}, {2, "1", "img1"}, {3, "2", "img2"}, {4, "3", "img3"}, {6, "9", "img3"}, {7, "15", "img3"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.shared.PictureServers = Servers;
        const std::string xml = "9911/" + std::to_string(row.k) + ".xml";
        frame::RunScraper(ctx, Site14ChapterScraper, Xml + xml + "_s=" + row.server);
        EXPECT_EQ(ctx.shared.PageLinks,
                  PaddedPictures("http://" + std::string(row.picked) + ".comic14.test/9911/" + std::to_string(row.k) + "/",
                                 SamplePages(row.k), 3))
            << row.server;
        EXPECT_EQ(PathRequests(RelayHost, "/site14?url=http://www.comic14.test/cocoxml/" + xml), 1) << row.server;
        EXPECT_FALSE(ctx.client.followRedirects());
    }
    ExpectPictures(ctx.shared.PageLinks);

    // Without servers (no analysis of the site stands) nothing has an address.
    ctx.shared.PictureServers.clear();
    ctx.shared.PageLinks = {"left over"};
    frame::RunScraper(ctx, Site14ChapterScraper, Xml + "9911/1.xml_s=1");
    EXPECT_TRUE(ctx.shared.PageLinks.empty());
}
