// SPDX-License-Identifier: GPL-3.0-or-later
// Site 10 against its sample site: chapters on the chosen line, pictures under the relay's prefix.
#include "sites/sites.h"
#include "sitetest.h"

namespace {

class Site10Test : public SiteTest {};

} // namespace

// Each row reads one index page; the ctc row comes from the main host and the cnc row from the
// mirror, and each expects its first chapter link on that line's host.
TEST_F(Site10Test, IndexOnEitherHostGivesChaptersOnTheChosenLine)
{
    const ListRow rows[] = {
        {"http://www.comic10.test/comiclist/312/", true, "铁拳少年", "连载中", "2024-05-20",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         "http://ctc.comic10.test/comic/312/10/"},
        {"http://mirror.comic10b.test/comiclist/313/", false, "東京億萬", "連載中", "2024-06-06",
         GbkList({"第3話 東京", "第2話 塡瑋", "第1話 淺草"}), "http://cnc.comic10.test/comic/313/03/"},
    };
    for (const ListRow& row : rows)
        ExpectListed(FindSite(10).list, row);
    // After both lists are read, the shared state holds the relay prefix of each line.
    EXPECT_EQ(ctx.shared.CtcPrefix, "http://ctc.comic10.test");
    EXPECT_EQ(ctx.shared.CncPrefix, "http://cnc.comic10.test");
}

TEST_F(Site10Test, PicturesStandUnderTheRelaysPrefixForTheLine)
{
    // A row names one sample-site state to switch on before its run, or none.
    struct Row {
        const char* key;  // a state of the sample site, "" for none
        bool telecom;
        TextList links;
    };
    const std::string chapter = "/comic/312/01/";
    const Row rows[] = {
        {"", true, NumberedPictures("http://img-ctc.comic10.test/pics/312/01/0", 5)},
        {"", false, NumberedPictures("http://img-cnc.comic10.test/pics/312/01/0", 5)},
        // Only the first ">" goes.
        {"site10.arrow", true,
         {"http://img-ctc.comic10.test/pics/312/01/01.jpg>", "http://img-ctc.comic10.test/pics/312/01/02.jpg>",
          "http://img-ctc.comic10.test/pics/312/01/03.jpg>", "http://img-ctc.comic10.test/pics/312/01/04.jpg>",
          "http://img-ctc.comic10.test/pics/312/01/05.jpg>"}},
        // An empty answer of the relay leaves the site's own picture server.
        {"site10.relay", false, NumberedPictures("http://pic-cnc.comic10.test/312/01/0", 5)},
    };
    for (const Row& row : rows) {
        ctx.client.disconnect();  // as the driver does after every chapter
        sampleWeb().reset();
        // "site10.relay" makes the relay answer empty; any other key is simply turned on with "1".
        if (*row.key)
            sampleWeb().set(row.key, std::string(row.key) == "site10.relay" ? "empty" : "1");
        // The line flag picks both the host asked for and the picture prefix the row expects.
        ctx.telecom = row.telecom;
        const std::string host = row.telecom ? "ctc.comic10.test" : "cnc.comic10.test";
        frame::RunScraper(ctx, FindSite(10).chapter, "http://" + host + chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.key << " " << host;
        // The count keeps its zero padding, so five pictures read "[5/05]".
        EXPECT_EQ(ctx.statusText, Gbk("正在分析图片连接[5/05]")) << "the count as the page writes it";
        EXPECT_EQ(sampleWeb().connections(host), 1) << "one kept-alive connection for the walk";
        // No sixth page is asked for, so the walk stops at the count the page gives.
        EXPECT_EQ(PathRequests(host, chapter + "6.htm"), 0);
        EXPECT_FALSE(ctx.client.http11());
    }
    // The cnc pictures of the second row go through ExpectPictures as well.
    ExpectPictures(NumberedPictures("http://img-cnc.comic10.test/pics/312/01/0", 5));
}
