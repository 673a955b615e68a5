// SPDX-License-Identifier: GPL-3.0-or-later
// Site 6 against its sample site: GBK pages read as received, %u-escaped picture links.
#include "sites/group1/group1.h"
#include "sitetest.h"

namespace {

class Site6Test : public SiteTest {};

TextList Pictures(const std::string& host, int chapter, int count)
{
    return NumberedPictures("http://" + host + "/pic/" + std::to_string(chapter) + "/0", count);
}

} // namespace

TEST_F(Site6Test, IndexCellsGiveInfoAndChaptersInPageOrder)
{
    const ListRow rows[] = {
        {"http://www.comic6.test/comic/88/", true, "Moon Garden", "连载中", "2024-02-02",
         {"Chapter 10", "Chapter 9", "Chapter 8", "Chapter 7", "Chapter 6", "Chapter 5", "Chapter 4", "Chapter 3",
          "Chapter 2", "Chapter 1"},
         "http://ctc.comic6.test/display.aspx?id=8810"},
        {"http://www.comic6.test/comic/66/", false, "西游新记", "完结", "2020-01-09",
         GbkList({"第三回 大闹", "第二回 拜师", "第一回 石猴"}), "http://cnc.comic6.test/display.aspx?id=6603"},
    };
    for (const ListRow& row : rows)
        ExpectListed(Site6ListScraper, row);
}

TEST_F(Site6Test, ChapterLinesAreEscapedLinksOnTheChosenLine)
{
    struct Row {
        const char* chapter;
        bool telecom;
        TextList links;
    };
    // The second chapter address names the telecom host, yet with telecom off its links come on
    // the netcom host: the chosen line, not the address, picks the picture host.
    const Row rows[] = {
        {"http://ctc.comic6.test/display.aspx?id=8801", true, Pictures("ctc.comic6.test", 8801, 4)},
        {"http://ctc.comic6.test/display.aspx?id=6602", false, Pictures("cnc.comic6.test", 6602, 5)},
    };
    for (const Row& row : rows) {
        // The line flag decides which host the scraper builds the picture links on.
        ctx.telecom = row.telecom;
        frame::RunScraper(ctx, Site6ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter;
        ExpectPictures(ctx.shared.PageLinks);
    }
}
