// SPDX-License-Identifier: GPL-3.0-or-later
// Site 3 against its sample site: lists, picture links and the picture server read once per run.
#include "sites/group1/group1.h"
#include "sitetest.h"

namespace {

// Host that serves both the index pages and the picture-server script; request counts below are
// taken against it.
const std::string Main = "www.manhua3.test";
// Script the list scraper reads to learn the picture server; counting requests to it shows whether
// the server is read once per run or again at every analysis.
const std::string ServerJs = "/manhua/common/server.js";

class Site3Test : public SiteTest {};

} // namespace

TEST_F(Site3Test, IndexGivesInfoAndChaptersNewestFirst)
{
    // Each row gives an index address, the line flag, title, state, date, the chapter names newest
    // first and the first chapter's address, all checked by ExpectListed.
    const ListRow rows[] = {
        // "收藏" is not a chapter; a first "至" reads "中"; paths beginning with "/" lose the double slash.
        {"http://www.manhua3.test/comic/hero/", true, "Hero Academy", "更新中第12话", "2024-05-01",
         GbkList({"第12话", "第11话", "第10话", "第09话", "第08话", "第07话", "第06话", "第05话", "第04话",
                  "第03话", "第02话", "第01话"}),
         "http://www.manhua3.test/manhua/hero/12.html"},
        // The second "漫画" stays; an empty state reads "未知"; relative chapter paths.
        {"http://book.manhua3.test/book/jianghu/", true, "江湖漫画", "未知", "2023-11-20",
         GbkList({"第3回 论剑", "第2回 下山", "第1回 出山"}), "http://www.manhua3.test/manhua/jianghu/3.html"},
    };
    // Both rows run on the same ctx, so the second list run finds the picture server already
    // stored by the first and does not read server.js again.
    for (const ListRow& row : rows)
        ExpectListed(Site3ListScraper, row);
    // One server serves both lines: the netcom server is set equal to the telecom one.
    EXPECT_EQ(ctx.shared.CtcServer, "http://pic.manhua3.test/");
    EXPECT_EQ(ctx.shared.CncServer, ctx.shared.CtcServer);
    EXPECT_EQ(PathRequests(Main, ServerJs), 1) << "the picture server is read once per run";
}

TEST_F(Site3Test, ChapterPagesGiveLinksOnEitherLine)
{
    struct Row {
        const char* chapter;
        bool telecom;
        TextList links;
    };
    const Row rows[] = {
        {"http://www.manhua3.test/manhua/hero/1.html", true,  // a gzip-compressed UTF-8 page
         {"http://pic.manhua3.test/hero/1/01.jpg", "http://pic.manhua3.test/hero/1/02.jpg",
          "http://pic.manhua3.test/hero/1/03.jpg", "http://pic.manhua3.test/hero/1/04.jpg"}},
        {"http://www.manhua3.test/manhua/jianghu/2.html", false,  // a plain GBK page
         {"http://pic.manhua3.test/jianghu/2/01.jpg", "http://pic.manhua3.test/jianghu/2/02.jpg",
          "http://pic.manhua3.test/jianghu/2/03.jpg", "http://pic.manhua3.test/jianghu/2/04.jpg",
          "http://pic.manhua3.test/jianghu/2/05.jpg"}},
    };
    // Set both servers by hand, as a list run would leave them, since the chapter scraper runs
    // here without one.
    ctx.shared.CtcServer = ctx.shared.CncServer = "http://pic.manhua3.test/";
    for (const Row& row : rows) {
        ctx.telecom = row.telecom;
        // Preset a stale entry so the equality check below proves PageLinks is replaced, not
        // appended to.
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, Site3ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter;
        ExpectPictures(ctx.shared.PageLinks);
    }
}

TEST_F(Site3Test, EitherShapeOfServerJsCompressedOrNot)
{
    // For each shape, two runs cover both the compressed and the plain answer of server.js.
    for (const char* shape : {"first", "second"}) {
        for (int run = 0; run < 2; ++run) {  // the site alternates compressed and plain answers
            sampleWeb().set("site3.serverjs", shape);
            // A fresh context each run carries no stored picture server, so server.js is read anew
            // every time.
            PlainContext fresh;
            fresh.useSampleWeb();
            frame::RunScraper(fresh, Site3ListScraper, "http://www.manhua3.test/comic/jianghu/");
            EXPECT_EQ(fresh.shared.CtcServer, "http://pic.manhua3.test/") << shape << " run " << run;
            EXPECT_EQ(fresh.shared.ChapterNames.size(), 3u) << shape << " run " << run;
        }
    }
}

TEST_F(Site3Test, WithoutPictureServerTheIndexIsNotRequested)
{
    // With "none" the sample site's server.js yields no picture server.
    sampleWeb().set("site3.serverjs", "none");
    for (int run = 1; run <= 2; ++run) {
        frame::RunScraper(ctx, Site3ListScraper, "http://www.manhua3.test/comic/hero/");
        EXPECT_TRUE(ctx.shared.ChapterNames.empty());
        // The count rises by one each run, so a failed read of the server is not remembered
        // between runs.
        EXPECT_EQ(PathRequests(Main, ServerJs), run) << "tried again at every analysis";
    }
    // The index page is never fetched, because without a picture server the list scraper stops
    // before it.
    EXPECT_EQ(PathRequests(Main, "/comic/hero/"), 0);
}
