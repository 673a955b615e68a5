// SPDX-License-Identifier: GPL-3.0-or-later
// Site 5 against its sample site: servers from the relay, volumes from XML, pages 1, 3, 5 ...
#include "sites/group1/group1.h"
#include "sitetest.h"

namespace {

class Site5Test : public SiteTest {};

TextList Pictures(const std::string& base, int count)
{
    return NumberedPictures(base + "00", count);
}

} // namespace

TEST_F(Site5Test, VolumesGiveChaptersNewestFirst)
{
    struct Row {
        ListRow list;
        const char* pictureServer;
    };
    const Row rows[] = {
        {{"http://www.manhua5.test/comic/1205/", true, "远洋航海记", "未知", "2024-03-08",
          GbkList({"第10卷", "第9卷", "第8卷", "第7卷", "第6卷", "第5卷", "第4卷", "第3卷", "第2卷", "第1卷"}),
          "http://ctc.view.manhua5.test/comicdir/1205/vol10/"},
         "img-ctc.manhua5.test"},
        // No title on the index: the newest volume's first page gives it.
        {{"http://www.manhua5.test/comic/1206/", false, "山海奇谈", "未知", "2021-07-15",
          GbkList({"下卷", "中卷", "上卷"}), "http://cnc.view.manhua5.test/comicdir/1206/vol03/"},
         "img-cnc.manhua5.test"},
    };
    for (const Row& row : rows) {
        ExpectListed(Site5ListScraper, row.list);
        EXPECT_EQ(ctx.shared.Site5PictureServer, row.pictureServer) << row.list.address;
    }
    // The comic id is the address's, not the one the index page links to.
    EXPECT_EQ(PathRequests("www.manhua5.test", "/xml/comicVol/1205.xml"), 1);
    EXPECT_EQ(PathRequests("www.manhua5.test", "/xml/comicVol/9999.xml"), 0);
}

TEST_F(Site5Test, OddPagesGiveTwoPicturesEach)
{
    struct Row {
        const char* layout;  // how the site writes its field lists
        const char* state;   // what the relay's "getstate" says about them ("none": no match)
        const char* chapter;
        bool telecom;
        TextList links;
    };
    const TextList vol01 = Pictures("http://img-ctc.manhua5.test/1205/vol01/", 5);
    const Row rows[] = {
        {"default", "default", "http://ctc.view.manhua5.test/comicdir/1205/vol01/", true, vol01},
        {"default", "none", "http://ctc.view.manhua5.test/comicdir/1205/vol01/", true, vol01},
        {"alt", "alt", "http://ctc.view.manhua5.test/comicdir/1205/vol01/", true, vol01},
        // Absolute paths, and a last page naming one picture twice.
        {"default", "default", "http://cnc.view.manhua5.test/comicdir/1206/vol02/", false,
         Pictures("http://img-cnc.manhua5.test/1206/vol02/", 3)},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        sampleWeb().set("site5.layout", row.layout);
        sampleWeb().set("site5.state", row.state);
        ctx.telecom = row.telecom;
        ctx.shared.Site5PictureServer = "img-ctc.manhua5.test";
        frame::RunScraper(ctx, Site5ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.layout << "/" << row.state << " " << row.chapter;
        EXPECT_FALSE(ctx.client.http11()) << "keep-alive ends with the walk";
    }
    ExpectPictures(ctx.shared.PageLinks);
}

TEST_F(Site5Test, WalkAsksForOddPagesAndAgainForShortOnes)
{
    frame::RunScraper(ctx, Site5ChapterScraper, "http://ctc.view.manhua5.test/comicdir/1205/vol01/");
    const std::string host = "ctc.read.manhua5.test";
    struct Row {
        const char* path;
        int requests;
    };
    const Row rows[] = {
        {"/comicdir/1205/vol01/1.htm", 1}, {"/comicdir/1205/vol01/2.htm", 0},
        {"/comicdir/1205/vol01/3.htm", 2},  // first answered with fewer than 200 bytes
        {"/comicdir/1205/vol01/4.htm", 0}, {"/comicdir/1205/vol01/5.htm", 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PathRequests(host, row.path), row.requests) << row.path;
    EXPECT_EQ(sampleWeb().connections(host), 1) << "one kept-alive connection for the walk";
    EXPECT_EQ(ctx.statusText, Gbk("正在分析图片连接[2/2]")) << "half the page number and half the count";
}
