// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 29 to 32 from the address to the links: whole analyses with ticked chapters, the faults
// every page can show, and what each site reads differently.
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <functional>

namespace {

class Group8Test : public SiteTest {};

// name(first) ... name(last).
TextList Links(int first, int last, const std::function<std::string(int)>& name)
{
    TextList links;
    for (int i = first; i <= last; ++i)
        links.push_back(name(i));
    return links;
}

const std::string kData29 = "http://www.comic29.test/comicdata/";
const std::string kImg30 = "http://img.comic30.test/";
const std::string kImages31 = "http://img.comic31.test/Images/";

// `value` with at least `digits` digits.
std::string Padded(int value, int digits)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(std::max(0, digits - static_cast<int>(text.size()))), '0') + text;
}

// Site 30's pictures 001 ... of a chapter folder.
TextList Site30Pictures(const std::string& folder, int count, const std::string& extension)
{
    return Links(1, count, [&](int i) { return kImg30 + folder + Padded(i, 3) + extension; });
}

// Site 31's pictures named by number, or by `stem` and a two-digit number.
TextList Site31Pictures(const std::string& folder, int count, const std::string& stem = "")
{
    return Links(1, count, [&](int i) { return kImages31 + folder + (stem.empty() ? Padded(i, 3) : stem + Padded(i, 2)) + ".jpg"; });
}

// Site 32's pages link odd pictures from the site's root, even ones whole on the picture host.
TextList Site32Pictures(const std::string& folder, int count)
{
    return Links(1, count, [&](int i) {
        return (i % 2 ? "http://www.comic32.test/pics/" : "http://pic.comic32.test/") + folder + Padded(i, 2) + ".jpg";
    });
}

} // namespace

TEST_F(Group8Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    const AnalysisRow rows[] = {
        // Folders relative and whole (第3话); 第5话 has 12 pictures, 第6话 none.
        {"http://www.comic29.test/comic/4417/", "龍門飛甲", "未知", "2024-07-02",
         GbkList({"第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         {5, 6, 8}, Joined({NumberedPictures(kData29 + "4417/c03/", 6), NumberedPictures(kData29 + "4417/c05/", 12)})},
        // The set-up completes the folder address.
        {"http://www.comic29.test/comic/4418", "東京淺草", "未知", "2023-11-18", GbkList({"第3話 瑋瑋", "第2話 塡詞", "第1話 億萬"}),
         {0, 1}, Joined({NumberedPictures(kData29 + "4418/c02/", 4), NumberedPictures(kData29 + "4418/c03/", 5)})},
        // Chapters by whole address (even) and by path (odd); 第4回 counts 0 pictures, 第9回 12.
        {"http://www.comic30.test/manhua/ff/", "風雲天下", "连载中", "2024-08-15",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         {1, 6, 8}, Joined({Site30Pictures("ff/c02/", 4, ".jpg"), Site30Pictures("ff/c09/", 12, ".jpg")})},
        {"http://comic30.test/manhua/dd", "淺草東京", "已完結", "2022-12-31", GbkList({"第2話 瑋塡", "第1話 億萬"}),
         {0, 1}, Joined({Site30Pictures("dd/c01/", 3, ".png"), Site30Pictures("dd/c02/", 3, ".png")})},
        // Links whose names hold markup are no chapters, unless the markup stands first; ".com"
        // reads ".cn". Separators ",," (第2话), none (第3话) and "|" (第7话).
        {"http://www.comic31.test/comic/3128/", "海賊之心", "连载中", "2024-09-09",
         GbkList({"第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "</b>第5话", "第4话", "第3话", "第2话 官网.cn首发",
                  "第1话"}),
         {4, 8, 9},
         Joined({Site31Pictures("3128/02/", 4), Site31Pictures("3128/03/", 2), Site31Pictures("3128/07/", 12)})},
        // The old host; picture names whose second bytes are the separator "|".
        {"http://www.comic31.example/comic/3129/", "東京億瑋", "完結", "2021-03-03", GbkList({"第2話 塡詞", "第1話 淺草"}),
         {0, 1}, Joined({Site31Pictures("3129/01/", 3, Gbk("東京億")), Site31Pictures("3129/02/", 3, Gbk("東京億"))})},
        // A two-digit year; 第3话's pages claim 9 but it has 7, 第4话's pages show no picture.
        {"http://www.comic32.test/online/b3377.html", "仙劍奇緣", "未知", "2008-05-12",
         GbkList({"第12话", "第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         {6, 8, 9}, Joined({Site32Pictures("3377/5503/", 7), Site32Pictures("3377/5506/", 12)})},
        // A four-digit year stays.
        {"http://www.comic32.test/online/b3378.html", "億萬東京", "未知", "2024-06-01", GbkList({"第3話 瑋瑋", "第2話 塡詞", "第1話 淺草"}),
         {0, 2}, Joined({Site32Pictures("3378/6601/", 3), Site32Pictures("3378/6603/", 3)})},
    };
    for (const AnalysisRow& row : rows)
        ExpectAnalysedAndCollected(row);
}

TEST_F(Group8Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(29, 32), 4);
}

// Every page of the group's sites can answer empty, 404, with a redirect or not at all. An index
// that does not answer lists nothing; a chapter page is asked for until it answers, and an empty
// answer gives no links.
TEST_F(Group8Test, PageFaults)
{
    struct Row {
        int code;
        const char* page;  // host and path
        const char* fault; // see tests/sampleweb/sites/pagefaults.py
        std::string address;
        const char* status; // an index: the analysis's status text
        size_t links;       // a chapter: how many links it gives
        int requests;       // requests for the page
    };
    const Row rows[] = {
        {29, "www.comic29.test/comic/4417/", "empty", "http://www.comic29.test/comic/4417/", "错误的URL", 0, 1},
        {29, "www.comic29.test/comic/4417/", "404", "http://www.comic29.test/comic/4417/", "网络连接出错", 0, 1},
        {29, "www.comic29.test/comic/4417/", "moved", "http://www.comic29.test/comic/4417/", "网络连接出错", 0, 1},
        {29, "www.comic29.test/comic/4417/", "drop", "http://www.comic29.test/comic/4417/", "网络连接出错", 0, 1},
        {29, "www.comic29.test/comic/4417/5/index.js", "empty", "http://www.comic29.test/comic/4417/5/", nullptr, 0, 1},
        {29, "www.comic29.test/comic/4417/5/index.js", "404*2", "http://www.comic29.test/comic/4417/5/", nullptr, 12, 3},
        {29, "www.comic29.test/comic/4417/5/index.js", "moved*1", "http://www.comic29.test/comic/4417/5/", nullptr, 12, 2},
        {29, "www.comic29.test/comic/4417/5/index.js", "drop*2", "http://www.comic29.test/comic/4417/5/", nullptr, 12, 3},
        {30, "www.comic30.test/manhua/ff/", "moved", "http://www.comic30.test/manhua/ff/", "网络连接出错", 0, 1},
        {30, "www.comic30.test/manhua/ff/9.html", "empty", "http://www.comic30.test/manhua/ff/9.html", nullptr, 0, 1},
        {30, "www.comic30.test/manhua/ff/9.html", "drop*1", "http://www.comic30.test/manhua/ff/9.html", nullptr, 12, 2},
        {31, "www.comic31.test/comic/3128/", "empty", "http://www.comic31.test/comic/3128/", "错误的URL", 0, 1},
        {31, "view31.cn.test/view/3128/7.html", "404*1", "http://view31.cn.test/view/3128/7.html", nullptr, 12, 2},
        {31, "view31.cn.test/view/3128/7.html", "empty", "http://view31.cn.test/view/3128/7.html", nullptr, 0, 1},
        {32, "www.comic32.test/online/b3377.html", "drop", "http://www.comic32.test/online/b3377.html", "网络连接出错", 0, 1},
        // A walk page: an empty one adds nothing, one that fails or moves is asked for again, and
        // a 404 is the chapter's end.
        {32, "www.comic32.test/online/v_5506_2.html", "empty", "http://www.comic32.test/online/v_5506", nullptr, 11, 1},
        {32, "www.comic32.test/online/v_5506_2.html", "drop*2", "http://www.comic32.test/online/v_5506", nullptr, 12, 3},
        {32, "www.comic32.test/online/v_5506_2.html", "moved*1", "http://www.comic32.test/online/v_5506", nullptr, 12, 2},
        {32, "www.comic32.test/online/v_5506_2.html", "404", "http://www.comic32.test/online/v_5506", nullptr, 1, 1},
    };
    for (const Row& row : rows) {
        const std::string page = row.page;
        const std::string host = page.substr(0, page.find('/'));
        const std::string path = page.substr(host.size());
        if (row.status) {
            ExpectIndexFault(row.address, row.page, row.fault, row.status);
        } else {
            sampleWeb().reset();
            sampleWeb().set(std::string("fault.") + row.page, row.fault);
            ctx.shared.PageLinks = {"left over"};
            frame::RunScraper(ctx, FindSite(row.code).chapter, row.address);
            EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << row.page << " " << row.fault;
        }
        EXPECT_EQ(PathRequests(host, path), row.requests) << row.page << " " << row.fault;
    }
}

// A collection needs nothing of the analysis that listed its chapters: a later analysis of a
// too-short address clears LastUrl and keeps the list.
TEST_F(Group8Test, Site29ChapterFoldersAreWholeAddresses)
{
    const TempFolder data;
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.rename = false;
    view.url = "http://www.comic29.test/comic/4418/";
    ASSERT_TRUE(RunAnalysis(view));
    EXPECT_EQ(view.state().ChapterUrls.front(), "http://www.comic29.test/comic/4418/3/");
    view.url = "a";
    EXPECT_FALSE(RunAnalysis(view));
    ASSERT_TRUE(view.state().LastUrl.empty());
    view.tickChapter(2);
    CollectLinks(view);
    EXPECT_EQ(view.state().AllLinks, NumberedPictures(kData29 + "4418/c01/", 3));
}

// The walk asks for "_1.html" first, follows the count the pages write (shown as written), ends
// at the first page answered 404 short of it, and leaves the matcher case-sensitive.
TEST_F(Group8Test, Site32WalkFollowsThePagesWithoutRegardToCase)
{
    struct Row {
        std::string chapter;
        size_t links;
        const char* status;      // the progress text's end
        std::string lastAsked;   // the last page asked for (a 404 where the count is not reached)
        std::string neverAsked;
    };
    const Row rows[] = {
        {"http://www.comic32.test/online/v_5506", 12, "[12/12]", "/online/v_5506_12.html", "/online/v_5506_13.html"},
        // Claims 9 pages, has 7.
        {"http://www.comic32.test/online/v_5503", 7, "[7/09]", "/online/v_5503_8.html", "/online/v_5503_9.html"},
        // No page shows a picture: the preset of 99 stands until the first 404.
        {"http://www.comic32.test/online/v_5504", 0, "", "/online/v_5504_4.html", "/online/v_5504_5.html"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        // As the drivers do after every scraper: the next walk opens a connection of its own.
        ctx.client.disconnect();
        ctx.statusText.clear();
        frame::RunScraper(ctx, FindSite(32).chapter, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << row.chapter;
        EXPECT_EQ(ctx.statusText, *row.status ? Gbk("正在分析图片连接") + row.status : "") << row.chapter;
        EXPECT_EQ(PathRequests("www.comic32.test", row.chapter.substr(23) + "_1.html"), 1) << row.chapter;
        EXPECT_EQ(PathRequests("www.comic32.test", row.lastAsked), 1) << row.chapter;
        EXPECT_EQ(PathRequests("www.comic32.test", row.neverAsked), 0) << row.chapter;
        EXPECT_EQ(sampleWeb().connections("www.comic32.test"), 1) << "one kept-alive connection for the walk";
        EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive()) << row.chapter;
        EXPECT_FALSE(ctx.client.http11()) << row.chapter;
    }
}
