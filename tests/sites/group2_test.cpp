// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 8 to 10 through the drivers: each sample comic analysed and two of its chapters
// collected, on either line; a page count that is no number reported as an error.
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/group2/group2.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "text/errors.h"

#include <cstdio>
#include <set>

namespace {

class Group2Test : public SiteTest {};

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Site 8's pictures: <id>/<k>/<nn>.jpg under its picture server, `name` before the number.
TextList Site8Pictures(const std::string& comic, int chapter, int count, const std::string& name = "")
{
    TextList links;
    for (int n = 1; n <= count; ++n)
        links.push_back("http://img.comic8.test/" + comic + "/" + std::to_string(chapter) + "/" + name + Two(n) + ".jpg");
    return links;
}

// Site 9's pages 0 .. count-1: even ones under its main host, odd ones on its picture host.
TextList Site9Pictures(const std::string& comic, int chapter, int count)
{
    TextList links;
    for (int i = 0; i < count; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        const std::string host = i % 2 ? "img.manga9.test" : "www.manga9.test";
        links.push_back("http://" + host + "/pics/" + comic + "/" + std::to_string(chapter) + "/" + number + ".jpg");
    }
    return links;
}

TextList Site10Pictures(const std::string& line, const std::string& comic, int chapter, int count)
{
    TextList links;
    for (int n = 1; n <= count; ++n)
        links.push_back("http://img-" + line + ".comic10.test/pics/" + comic + "/" + Two(chapter) + "/" + Two(n) + ".jpg");
    return links;
}

TextList Numbered(const char* format, int newest)
{
    TextList names;
    for (int k = newest; k >= 1; --k) {
        char name[64];
        std::snprintf(name, sizeof name, format, k);
        names.push_back(Gbk(name));
    }
    return names;
}

} // namespace

TEST_F(Group2Test, ComicsAnalyseAndTwoTickedChaptersCollectOldestFirst)
{
    struct Row {
        int code;
        std::string address;
        bool telecom;
        const char* title;
        const char* info;
        const char* update;
        TextList names;    // newest first
        int ticked[2];     // entries of the list
        TextList links;    // the oldest ticked chapter's first
    };
    TextList site8Names = Numbered("第%d话", 10);
    site8Names[7] = Gbk("第3话 决战");  // its quotes are gone
    const Row rows[] = {
        {8, "http://www.comic8.test/html/4501/", true, "星海漫游记", "连载中", "2024-04-12", site8Names, {1, 9},
         Joined(Site8Pictures("4501", 1, 5), Site8Pictures("4501", 9, 4))},
        {8, "http://www.comic8.test/html/4502/", false, "淺草東京物語", "連載中", "2024-06-05",
         GbkList({"第3話 億萬塡瑋", "第2話 淺草", "第1話 東京"}), {0, 1},
         Joined(Site8Pictures("4502", 2, 4, Gbk("淺")), Site8Pictures("4502", 3, 4, Gbk("淺")))},
        // A stub index: the relay lists the chapters, whose pages want its cookies.
        {8, "http://www.comic8.test/html/4503/", true, "妖怪名录", "完结", "2023-09-30",
         GbkList({"第3回 归来", "第2回 山路", "第1回 出发"}), {0, 2},
         Joined(Site8Pictures("4503", 1, 5), Site8Pictures("4503", 3, 5))},
        {9, "http://www.manga9.test/manhua/2211.htm", true, "樱花物语", "未知", "未知", Numbered("第%d话", 10), {0, 8},
         Joined(Site9Pictures("2211", 2, 5), Site9Pictures("2211", 10, 4))},
        // Pages only under ".htm".
        {9, "http://www.manga9.test/manhua/2212.htm", false, "淺草東京", "未知", "未知",
         GbkList({"第3話 億萬瑋", "第2話 淺草塡", "第1話 東京"}), {0, 2},
         Joined(Site9Pictures("2212", 1, 3), Site9Pictures("2212", 3, 3))},
        // No title on the page: no "未知" either.
        {9, "http://www.manga9.test/manhua/2213.htm", true, "", "", "", GbkList({"下篇", "上篇"}), {0, 1},
         Joined(Site9Pictures("2213", 1, 2), Site9Pictures("2213", 2, 2))},
        {10, "http://www.comic10.test/comiclist/312/", true, "铁拳少年", "连载中", "2024-05-20", Numbered("第%d回", 10),
         {7, 9}, Joined(Site10Pictures("ctc", "312", 1, 5), Site10Pictures("ctc", "312", 3, 4))},
        {10, "http://www.comic10.test/comiclist/312/", false, "铁拳少年", "连载中", "2024-05-20",
         Numbered("第%d回", 10), {0, 8}, Joined(Site10Pictures("cnc", "312", 2, 6), Site10Pictures("cnc", "312", 10, 5))},
        {10, "http://mirror.comic10b.test/comiclist/313/", false, "東京億萬", "連載中", "2024-06-06",
         GbkList({"第3話 東京", "第2話 塡瑋", "第1話 淺草"}), {0, 1},
         Joined(Site10Pictures("cnc", "313", 2, 4), Site10Pictures("cnc", "313", 3, 4))},
    };
    std::set<std::string> examples;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address + (row.telecom ? " telecom" : " netcom"));
        if (row.address == FindSite(row.code).example)
            examples.insert(row.address);
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.ctx.telecom = row.telecom;
        view.rename = false;
        view.url = row.address;
        ASSERT_TRUE(RunAnalysis(view));
        EXPECT_EQ(view.state().SiteCode, row.code);
        EXPECT_EQ(view.title(), Gbk(row.title));
        EXPECT_EQ(view.infoText(), Gbk(row.info));
        EXPECT_EQ(view.updateText(), Gbk(row.update));
        EXPECT_EQ(view.lst, row.names);

        for (int entry : row.ticked)
            view.tickChapter(entry);
        CollectLinks(view);
        EXPECT_EQ(view.state().AllLinks, row.links);
        ExpectPictures(view.state().AllLinks);
    }
    EXPECT_EQ(examples.size(), 3u) << "every site's example address is a sample comic";
}

// The drivers report the error and end the busy state; the page client is left as every
// scraper must leave it.
TEST_F(Group2Test, PageCountThatIsNoNumberIsReported)
{
    struct Row {
        int code;
        const char* key;
        const char* address;
    };
    const Row rows[] = {
        {9, "site9.badcount", "http://www.manga9.test/manhua/2211.htm"},
        {10, "site10.badcount", "http://www.comic10.test/comiclist/312/"},
    };
    for (const Row& row : rows) {
        sampleWeb().set(row.key, "1");
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.url = row.address;
        ASSERT_TRUE(RunAnalysis(view)) << row.address;
        view.tickChapter(0);
        EXPECT_THROW(CollectLinks(view), ConversionError) << row.address;
        EXPECT_FALSE(view.busy) << row.address;
        EXPECT_FALSE(view.ctx.client.http11()) << row.address;
        EXPECT_TRUE(view.state().AllLinks.empty()) << row.address;
    }
}
