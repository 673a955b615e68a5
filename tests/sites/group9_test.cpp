// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 33 to 35 against their sample sites: whole analyses and collections, faults, and each site's own cases.
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "text/errors.h"

namespace {

class Group9Test : public SiteTest {};

const std::string Pic33 = "http://www.comic33.test/files/cartoon/page/";

// `prefix` + 1.pic ... + `count`.pic: the pictures of a site-33 chapter.
TextList PicFiles(const std::string& prefix, int count)
{
    return Links(1, count, [&](int n) { return prefix + std::to_string(n) + ".pic"; });
}

// Tells the sample server to answer `target` ("http://host/path?query") with a fault.
void Fault(const std::string& target, const std::string& kind)
{
    sampleWeb().set("fault." + target.substr(std::string("http://").size()), kind);
}

// The site-35 gallery 7710's pictures `first` to `last`, skipping `missing`.
TextList Gallery7710(int first, int last, int missing = 0)
{
    TextList links;
    for (int n = first; n <= last; ++n) {
        if (n != missing)
            links.push_back("http://pic.comic35.test/pics/7710/" + Padded(n, 2) + ".jpg");
    }
    return links;
}

} // namespace

TEST_F(Group9Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    const std::string pic34 = "http://pic.comic34.test/";
    const AnalysisRow rows[] = {
        // The chapters come from the list page the index names (not its teaser); relative ones
        // under /modules/cartoon/; comic id 85 puts the pictures under "0".
        {"http://www.comic33.test/comic/18/", "星河战记", "连载中", "2024-06-10",
         GbkList({"第12话", "第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         {10, 11}, Joined({PicFiles(Pic33 + "0/85/vol_01/", 4), PicFiles(Pic33 + "0/85/vol_02/", 5)})},
        // Id 1234 under "1".
        {"http://www.comic33.test/comic/1234/", "東京億瑋", "完結", "2023-11-02", GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}),
         {0, 1}, Joined({PicFiles(Pic33 + "1/1234/vol_02/", 4), PicFiles(Pic33 + "1/1234/vol_03/", 5)})},
        // Id 56789 under "5"; chapter 2 names no id and gives nothing, the others are collected.
        {"http://www.comic33.test/comic/56789/", "海底两万里", "连载中", "2024-01-20", GbkList({"第3卷", "第2卷", "第1卷"}),
         {0, 1, 2}, Joined({PicFiles(Pic33 + "5/56789/vol_01/", 3), PicFiles(Pic33 + "5/56789/vol_03/", 3)})},
        // Chapter 1 in the clear, chapter 2 in a Base64 block.
        {"http://www.comic34.test/manhua/442/", "魔法学园", "未知", "2024-05-30",
         GbkList({"第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         {9, 10},
         {pic34 + "442/1/001.jpg", pic34 + "442/1/002.jpg", pic34 + "442/1/003.jpg", pic34 + "442/2/001.jpg",
          pic34 + "442/2/002.jpg", pic34 + "442/2/003.jpg", pic34 + "442/2/004.jpg"}},
        // Names whose 東 and 億 end in the byte of the separator "|"; the last has none after it.
        {"http://www.comic34.test/manhua/443", "淺草東京", "未知", "2023-08-15", GbkList({"第3話 塡詞", "第2話 億瑋", "第1話 東京"}),
         {0, 1},
         GbkList({"http://pic.comic34.test/443/2/億01.jpg", "http://pic.comic34.test/443/2/東02.jpg",
                  "http://pic.comic34.test/443/2/億03.jpg", "http://pic.comic34.test/443/3/億01.jpg",
                  "http://pic.comic34.test/443/3/東02.jpg", "http://pic.comic34.test/443/3/億03.jpg"})},
        // One gallery: pictures from the picture host's root, with and without a leading "/".
        {"http://www.comic35.test/book/7710/", "天极图库", "未知", "未知", GbkList({"秋日 红叶"}), {0}, Gallery7710(1, 12)},
        // A later page's address lists the same gallery; absolute pictures stay as they are.
        {"http://www.comic35.test/book/7711/d_2.shtml", "天极图库", "未知", "未知", GbkList({"東京淺草 億瑋塡"}), {0},
         {"http://pic.comic35.test/pics/7711/01.jpg", "http://pic.comic35.test/pics/7711/02.jpg",
          "http://pic.comic35.test/pics/7711/03.jpg"}},
    };
    for (const AnalysisRow& row : rows)
        ExpectAnalysedAndCollected(row);
}

TEST_F(Group9Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(33, 35), 3);
}

// Every index page can answer empty, 404, with a redirect or not at all: nothing is listed.
TEST_F(Group9Test, IndexFaultsListNothing)
{
    struct Row {
        std::string address;
        std::string target;  // the page that fails
        const char* kind;
        const char* status;
        const char* title;   // what the info fields show afterwards
    };
    const std::string index33 = "http://www.comic33.test/comic/18/", index34 = "http://www.comic34.test/manhua/442/",
                      index35 = "http://www.comic35.test/book/7710/";
    const std::string list33 = "http://www.comic33.test/modules/cartoon/list.php?id=18";
    const Row rows[] = {
        {index33, index33, "empty", "错误的URL", ""},
        {index33, index33, "404", "网络连接出错", ""},
        {index33, index33, "302", "网络连接出错", ""},
        {index33, index33, "fail", "网络连接出错", ""},
        // The chapter-list page fails after the index was read: the info fields stay filled.
        {index33, list33, "empty", "错误的URL", "星河战记"},
        {index33, list33, "404", "网络连接出错", "星河战记"},
        {index33, list33, "fail", "网络连接出错", "星河战记"},
        {index34, index34, "empty", "错误的URL", ""},
        {index34, index34, "404", "网络连接出错", ""},
        {index34, index34, "302", "网络连接出错", ""},
        {index34, index34, "fail", "网络连接出错", ""},
        {index35, index35, "empty", "错误的URL", ""},
        {index35, index35, "404", "网络连接出错", ""},
        {index35, index35, "302", "网络连接出错", ""},
        {index35, index35, "fail", "网络连接出错", ""},
    };
    for (const Row& row : rows) {
        const std::string page = row.target.substr(std::string("http://").size());
        EXPECT_EQ(ExpectIndexFault(row.address, page, row.kind, row.status), Gbk(row.title)) << row.target << " " << row.kind;
    }
}

// A chapter page that fails is asked for again until it answers; an empty answer gives nothing,
// never what an earlier page held.
TEST_F(Group9Test, ChapterPageFaults)
{
    struct Row {
        int code;
        std::string chapter;
        std::string target;  // the page that fails
        const char* kind;
        TextList links;
        int requests;        // of the failing page
    };
    const std::string view33 = "http://www.comic33.test/modules/cartoon/view.php?cid=56789-1";
    const std::string view34 = "http://www.comic34.test/comic/viewer.aspx?ID=44202";
    const TextList links33 = PicFiles(Pic33 + "5/56789/vol_01/", 3);
    const TextList links34 = {"http://pic.comic34.test/442/2/001.jpg", "http://pic.comic34.test/442/2/002.jpg",
                              "http://pic.comic34.test/442/2/003.jpg", "http://pic.comic34.test/442/2/004.jpg"};
    const std::string gallery = "http://www.comic35.test/book/7710/";
    const Row rows[] = {
        {33, view33, view33, "empty*1", {}, 1},
        {33, view33, view33, "404*2", links33, 3},
        {33, view33, view33, "302*1", links33, 2},
        {33, view33, view33, "fail*1", links33, 2},
        {34, view34, view34, "empty*1", {}, 1},
        {34, view34, view34, "404*1", links34, 2},
        {34, view34, view34, "302*1", links34, 2},
        {34, view34, view34, "fail*1", links34, 2},
        // A gallery page answered empty or 404 adds nothing and is not asked for again; one that
        // fails or redirects is asked again.
        {35, gallery, gallery + "d_2.shtml", "empty", Gallery7710(1, 12, 3), 1},
        {35, gallery, gallery + "d_2.shtml", "404", Gallery7710(1, 12, 3), 1},
        {35, gallery, gallery + "d_2.shtml", "fail*1", Gallery7710(1, 12), 2},
        {35, gallery, gallery + "d_2.shtml", "302*1", Gallery7710(1, 12), 2},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.client.disconnect();
        Fault(row.target, row.kind);
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.target << " " << row.kind;
        const std::string path = row.target.substr(row.target.find('/', 7));
        const std::string host = row.target.substr(7, row.target.find('/', 7) - 7);
        EXPECT_EQ(PathRequests(host, path), row.requests) << row.target << " " << row.kind;
        EXPECT_FALSE(ctx.client.http11());
    }
}

// A chapter whose page names no comic id, or one that is no number, gives no links; its picture
// count and folder alone cannot place them.
TEST_F(Group9Test, Site33ChapterWithoutANumberIdGivesNoLinks)
{
    for (const char* id : {"", "x85", "8 5"}) {
        sampleWeb().reset();
        sampleWeb().set("site33.id", id);
        ctx.shared.PageLinks = {"left over"};
        EXPECT_NO_THROW(frame::RunScraper(ctx, FindSite(33).chapter,
                                          "http://www.comic33.test/modules/cartoon/view.php?cid=18-1"))
            << id;
        EXPECT_TRUE(ctx.shared.PageLinks.empty()) << id;
    }
}

// A chapter that claims more pictures than any chapter has is that chapter's error.
TEST_F(Group9Test, Site33ChapterClaimingMillionsOfPicturesIsAnError)
{
    sampleWeb().set("site33.total", "100000000");
    EXPECT_THROW(frame::RunScraper(ctx, FindSite(33).chapter, "http://www.comic33.test/modules/cartoon/view.php?cid=18-1"),
                 ChapterError);
    sampleWeb().set("site33.total", "10000");
    frame::RunScraper(ctx, FindSite(33).chapter, "http://www.comic33.test/modules/cartoon/view.php?cid=18-1");
    EXPECT_EQ(ctx.shared.PageLinks.size(), 10000u);
}

TEST_F(Group9Test, Site34ViewerWithoutAListGivesNoLinks)
{
    sampleWeb().set("site34.nolist", "1");
    for (const char* chapter : {"44201", "44202"}) {  // in the clear, and in a block
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(34).chapter, std::string("http://www.comic34.test/comic/viewer.aspx?ID=") + chapter);
        EXPECT_TRUE(ctx.shared.PageLinks.empty()) << chapter;
    }
}

TEST_F(Group9Test, Site35GalleryPagesRefererAndGauge)
{
    const std::string gallery = "http://www.comic35.test/book/7711/";
    frame::RunScraper(ctx, FindSite(35).chapter, gallery);
    EXPECT_EQ(ctx.shared.PageLinks.size(), 3u);
    EXPECT_EQ(ctx.gauge, (std::vector<int>{33, 66, 100}));
    EXPECT_TRUE(ctx.statusText.empty()) << "no progress text, only the gauge";
    for (const char* page : {"/book/7711/d.shtml", "/book/7711/d_1.shtml", "/book/7711/d_2.shtml"})
        EXPECT_EQ(PathRequests("www.comic35.test", page), 1) << page;
    EXPECT_EQ(PathRequests("www.comic35.test", "/book/7711/d_3.shtml"), 0);
    const std::string log = HostLog("www.comic35.test");
    size_t referers = 0;
    for (size_t at = log.find("Referer: " + gallery + "\""); at != std::string::npos; at = log.find("Referer: " + gallery + "\"", at + 1))
        ++referers;
    EXPECT_EQ(referers, 3u);
    EXPECT_EQ(ctx.client.referer(), "");
    EXPECT_EQ(sampleWeb().connections("www.comic35.test"), 1) << "one kept-alive connection for the walk";
}

// The gallery is listed only with the address its pages follow: an address the address pattern
// does not take lists nothing, so names and addresses never go out of step.
TEST_F(Group9Test, Site35AddressWithoutItsGalleryListsNothing)
{
    const TempFolder data;
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.url = "http://www.comic35.test/book/7710/index.html";
    EXPECT_FALSE(RunAnalysis(view));
    EXPECT_EQ(view.statusText, Gbk("错误的URL"));
    EXPECT_TRUE(view.lst.empty());
    EXPECT_TRUE(view.state().ChapterUrls.empty());
}
