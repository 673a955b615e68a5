// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 11 to 14 whole: an example address analysed, two chapters ticked and collected.
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "group3test.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

namespace {

class Group3Test : public SiteTest {};

// The link lines auto-rename gives a chapter's pictures: "?/" + stem + "_0001.jpg" ...
TextList Named(const TextList& links, const char* stemUtf8)
{
    TextList lines;
    for (size_t i = 0; i < links.size(); ++i)
        lines.push_back(links[i] + "?/" + Gbk(stemUtf8) + "_" + PageNumberText(static_cast<int>(i)) + ".jpg");
    return lines;
}

} // namespace

TEST_F(Group3Test, ExampleAddressesAnalyseAndCollect)
{
    struct Row {
        int code;
        const char* title;
        const char* info;
        const char* update;
        TextList names;        // newest first
        std::vector<int> ticks; // entries of the list to tick
        TextList links;        // AllLinks: the oldest ticked chapter first
    };
    const TextList tenHua = GbkList({"第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话"});
    const Row rows[] = {
        {11, "星河旅人", "连载中", "2009-03-15", Joined(tenHua, GbkList({"第1话[序章]"})), {7, 9},
         Joined(Named(PaddedPictures("http://img.manhua11.test/pics/7001/01/", SamplePages(1), 2), "星河旅人_第1话[序章]"),
                Named(PaddedPictures("http://img.manhua11.test/pics/7001/03/", SamplePages(3), 2), "星河旅人_第3话"))},
        {12, "大漠孤烟", "连载中", "2024-05-20",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}), {5, 8},
         Joined(Named(PaddedPictures("http://pic1.comic12img.test/pics/5531/102/", SamplePages(2), 3), "大漠孤烟_第2回"),
                Named(PaddedPictures("http://pic1.comic12img.test/pics/5531/105/", SamplePages(5), 3), "大漠孤烟_第5回"))},
        // A gallery: one entry, its pictures named without the title.
        {13, "太平洋图库", "未知", "2024-04-18", GbkList({"西湖春色"}), {0},
         Named(PaddedPictures("http://img.gallery13.test/pics/1442/", 12, 3), "西湖春色")},
        // Server 0 is the first server; 9 is beyond the three servers and so the last.
        {14, "铁拳少年", "连载中", "2024-05-30", Joined(tenHua, GbkList({"第1话"})), {4, 9},
         Joined(Named(PaddedPictures("http://img1.comic14.test/9911/1/", SamplePages(1), 3), "铁拳少年_第1话"),
                Named(PaddedPictures("http://img3.comic14.test/9911/6/", SamplePages(6), 3), "铁拳少年_第6话"))},
    };
    for (const Row& row : rows) {
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.url = FindSite(row.code).example;
        ASSERT_TRUE(RunAnalysis(view)) << view.url;
        EXPECT_EQ(view.state().SiteCode, row.code) << view.url;
        EXPECT_EQ(view.title(), Gbk(row.title)) << view.url;
        EXPECT_EQ(view.infoText(), Gbk(row.info)) << view.url;
        EXPECT_EQ(view.updateText(), row.update) << view.url;
        ASSERT_EQ(view.lst, row.names) << view.url;

        for (const int tick : row.ticks)
            view.tickChapter(tick);
        CollectLinks(view);
        EXPECT_EQ(view.state().AllLinks, row.links) << view.url;
        TextList pictures;
        for (const std::string& line : view.state().AllLinks)
            pictures.push_back(line.substr(0, line.find("?/")));
        ExpectPictures(pictures);
    }
}
