// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 25 to 28 from the address to the links: whole analyses with two ticked chapters, the
// guessed names with their page walk, and the faults every sample site serves on demand.
#include "delivery/autodownload.h"
#include "delivery/downloadtesting.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"
#include "text/errors.h"

#include <algorithm>
#include <filesystem>

namespace {

class Group7Test : public SiteTest {};

// Site 25's guessed names 000001, 001002 ... in the folder `prefix`.
TextList PairNamed(const std::string& prefix, int count)
{
    return Links(1, count, [&](int i) { return prefix + Padded(i - 1, 3) + Padded(i, 3) + ".jpg"; });
}

const std::string kPic25 = "http://pic.comic25.test/";

// Site 26's pictures 01.jpg ... of a folder on the line's server ("" for none).
TextList Site26Pictures(const std::string& line, const std::string& folder, int count)
{
    const std::string server = line.empty() ? "" : "http://" + line + ".comic26.test/";
    return Links(1, count, [&](int i) { return server + folder + Padded(i, 2) + ".jpg"; });
}

// Site 27's pictures 1 ... `count` of a folder, numbered with `digits` digits at least.
TextList Site27Pictures(const std::string& folder, int count, int digits)
{
    return Links(1, count, [&](int i) { return folder + Padded(i, digits) + ".jpg"; });
}

} // namespace

TEST_F(Group7Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    struct Row {
        std::string address;
        bool telecom;
        std::string title;     // GBK, as the page gives it
        const char* info;
        const char* update;
        TextList names;        // as listed, newest first
        std::string newestUrl;
        std::vector<int> tick; // list entries ticked
        TextList links;        // AllLinks, oldest ticked chapter first
        std::string cookie;    // PictureCookie after the collection; its pictures are fetched elsewhere
    };
    const Row rows[] = {
        // Lower case without spaces; the "最新" link is not listed; relative and absolute links.
        {"http://www.comic25.test/html/1044/", true, Gbk("星海voyager"), "连载中", "2024-05-22",
         Links(1, 12, [](int i) { return Gbk("第" + std::to_string(13 - i) + "话 start" + std::to_string(13 - i)); }),
         "http://www.comic25.test/html/1044/2024/05/22/12", {5, 6},
         Joined(PairNamed(kPic25 + "1044/6/", 7), PairNamed(kPic25 + "1044/7/", 8))},
        {"http://comic25.test/html/1045/", true, Gbk("東京億瑋"), "已完结", "2023-05-13",
         GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}), "http://www.comic25.test/html/1045/2023/05/13/3", {0, 1},
         Joined(PairNamed(kPic25 + "1045/2/", 6), PairNamed(kPic25 + "1045/3/", 7))},
        // Lines read from the end: the title and date nearest it; "/View" and "/view" become
        // "/js"; "</FONT>" goes. Both lines.
        {"http://www.comic26.test/comic/3013.html", true, Gbk("星辰 物语"), "连载中", "2024-04-30",
         Links(1, 12, [](int i) { return Gbk("第" + std::to_string(13 - i) + "话"); }),
         "http://www.comic26.test/js/3013/12.js", {6, 7},
         Joined(Site26Pictures("ctc", "3013/5/", 5), Site26Pictures("ctc", "3013/6/", 3))},
        {"http://www.comic26.test/comic/3014.html", false, Gbk("東京億瑋"), "完結", "2023-12-08",
         GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}), "http://www.comic26.test/js/3014/3.js", {0, 1},
         Joined(Site26Pictures("cnc", "3014/2/", 7), Site26Pictures("cnc", "3014/3/", 8))},
        // Chapter A; folders relative and absolute (chapter 4 on www2); chapter 5's pictures in an
        // absolute folder, without the relay's server. The pictures want each chapter's own
        // cookie, fetched chapter by chapter below.
        {"http://www.comic27.test/comic/2204", true, Gbk("青空之翼"), "连载中", "2024-03-09",
         Links(1, 12, [](int i) { return Gbk("第" + std::to_string(13 - i) + "话"); }),
         "http://www2.comic27.test/comic/2204/12/index.js", {7, 8},
         Joined(Site27Pictures("http://img.comic27.test/pics/2204/4/", 4, 3),
                Site27Pictures("http://img2.comic27.test/2204/5/", 5, 3)),
         "pic27=2204_5;"},
        // Chapter B; width 0; GBK folder names with a space.
        {"http://www.comic27.test/comic/2205/", true, Gbk("東京億瑋"), "完結", "2022-12-30",
         GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}), "http://www.comic27.test/comic/2205/" + Gbk("03 東京") + "/index.js",
         {0, 1}, Joined(Site27Pictures("http://img.comic27.test/pics/2205/2/", 4, 1),
                        Site27Pictures("http://img.comic27.test/pics/2205/3/", 5, 1)),
         "pic27=2205_3;"},
        // The gallery is the only chapter, its address cut at "#"; thumbnails name the pictures.
        {"http://www.comic28.test/manhua/871.html#p3", true, Gbk("太平洋图库"), "未知", "未知", GbkList({"春日 花园"}),
         "http://www.comic28.test/manhua/871.html", {0},
         Links(1, 12, [](int i) { return "http://img.comic28.test/871/" + Padded(i, 2) + ".jpg"; }), ""},
        {"http://www.comic28.test/manhua/872.html", true, Gbk("太平洋图库"), "未知", "未知", GbkList({"東京 淺草億瑋塡"}),
         "http://www.comic28.test/manhua/872.html", {0},
         Links(1, 6, [](int i) { return "http://img.comic28.test/872/" + Padded(i, 2) + ".jpg"; }), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address + (row.telecom ? " telecom" : " netcom"));
        sampleWeb().reset();
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.ctx.telecom = row.telecom;
        view.rename = false;
        view.url = row.address;
        ASSERT_TRUE(RunAnalysis(view));
        EXPECT_EQ(std::vector<std::string>({view.title(), view.infoText(), view.updateText()}),
                  std::vector<std::string>({row.title, Gbk(row.info), Gbk(row.update)}));
        EXPECT_EQ(view.lst, row.names);
        EXPECT_EQ(view.state().ChapterUrls.front(), row.newestUrl);

        for (const int entry : row.tick)
            view.tickChapter(entry);
        CollectLinks(view);
        EXPECT_EQ(view.state().AllLinks, row.links);
        EXPECT_EQ(view.state().PictureCookie, row.cookie);
        // As the downloader asks: with the analysed address as Referer.
        if (row.cookie.empty())
            ExpectPicturesWith(view.state().AllLinks, "", view.state().LastUrl);
    }
}

TEST_F(Group7Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(25, 28), 4);
}

// A comic whose only match is the link to its newest chapter lists nothing, and reads no date.
TEST_F(Group7Test, Site25ComicWithoutChaptersHasNoDate)
{
    frame::RunScraper(ctx, FindSite(25).list, "http://www.comic25.test/html/1046/");
    EXPECT_EQ(ctx.titleText, Gbk("空白"));
    EXPECT_TRUE(ctx.shared.ChapterNames.empty());
    EXPECT_TRUE(ctx.shared.ChapterUrls.empty());
    EXPECT_EQ(ctx.updateText, "");
}

// The fifth page decides: guessed names stand, or the pages are walked.
TEST_F(Group7Test, Site25GuessedNamesOrThePageWalk)
{
    struct Row {
        int chapter;
        TextList links;
        int fifthAsked;
        std::vector<int> walked;  // pages asked for in the walk, once each
        int notAsked;             // a page never asked for
    };
    const std::string folder = kPic25 + "1044/";
    const Row rows[] = {
        // Two pictures prove nothing: walked.
        {1, PairNamed(folder + "1/", 2), 1, {1, 2}, 3},
        // Three and four are guessed; with four the fifth page is missing (404): walked, once.
        {2, PairNamed(folder + "2/", 3), 1, {}, 1},
        {3, PairNamed(folder + "3/", 4), 1, {1, 2, 3, 4}, 6},
        // The fifth name is not the guessed one: walked.
        {4, Links(1, 6, [&](int i) { return folder + "4/p" + Padded(i - 1, 3) + Padded(i, 3) + ".jpg"; }), 2,
         {1, 2, 3, 4, 6}, 7},
        // No script on the fifth page; the pages claim a sixth, answered 404, which ends the walk.
        {5, PairNamed(folder + "5/", 5), 2, {1, 2, 3, 4, 6}, 7},
        // Five and eight pictures whose fifth holds.
        {8, PairNamed(folder + "8/", 5), 1, {}, 1},
        {7, PairNamed(folder + "7/", 8), 1, {}, 1},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        const std::string k = std::to_string(row.chapter);
        const std::string path = "/html/1044/2024/05/" + std::to_string(10 + row.chapter) + "/" + k;
        frame::RunScraper(ctx, FindSite(25).chapter, "http://www.comic25.test" + path);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << path;
        EXPECT_EQ(PathRequests("www.comic25.test", path + "_5.html"), row.fifthAsked) << path;
        for (const int page : row.walked)
            EXPECT_EQ(PathRequests("www.comic25.test", path + (page == 1 ? "" : "_" + std::to_string(page)) + ".html"), 1)
                << path << " page " << page;
        EXPECT_EQ(PathRequests("www.comic25.test", path + "_" + std::to_string(row.notAsked) + ".html") +
                      (row.notAsked == 1 ? PathRequests("www.comic25.test", path + ".html") : 0),
                  0)
            << path;
        EXPECT_FALSE(ctx.client.http11()) << "keep-alive goes with the walk";
        ExpectPicturesWith(ctx.shared.PageLinks, "");
    }
}

// The script's two markers give the lines' prefixes; a marker that is missing, or whose value
// does not close within 99 characters, gives none, and that line's links are the bare paths.
TEST_F(Group7Test, Site26PrefixesFromTheScriptsMarkers)
{
    struct Row {
        int chapter;
        bool telecom;
        const char* telecomPrefix;
        const char* netcomPrefix;
        std::string line;  // the server the links name, "" for bare paths
    };
    const Row rows[] = {
        {1, true, "http://ctc.comic26.test/", "http://cnc.comic26.test/", "ctc"},
        {1, false, "http://ctc.comic26.test/", "http://cnc.comic26.test/", "cnc"},
        {2, false, "http://ctc.comic26.test/", "", ""},  // the closing quote is too far
        {2, true, "http://ctc.comic26.test/", "", "ctc"},
        {3, true, "", "http://cnc.comic26.test/", ""},    // no telecom marker
    };
    for (const Row& row : rows) {
        const std::string chapter = "http://www.comic26.test/js/3013/" + std::to_string(row.chapter) + ".js";
        ctx.telecom = row.telecom;
        frame::RunScraper(ctx, FindSite(26).chapter, chapter);
        EXPECT_EQ(ctx.shared.CtcPrefix, row.telecomPrefix) << chapter;
        EXPECT_EQ(ctx.shared.CncPrefix, row.netcomPrefix) << chapter;
        const std::string folder = "3013/" + std::to_string(row.chapter) + "/";
        EXPECT_EQ(ctx.shared.PageLinks, Site26Pictures(row.line, folder, 3 + row.chapter % 3)) << chapter;
    }
}

// Each chapter's script file: its pictures, numbered to the width it gives, and the cookies of its
// own answer, which its pictures want (the chapters are read one after the other).
TEST_F(Group7Test, Site27ChapterScriptsGiveLinksAndTheirOwnCookie)
{
    struct Row {
        std::string chapter;
        std::string requested;  // the script's path as the client sent it
        TextList links;
        const char* cookie;
    };
    const std::string relative = "http://img.comic27.test/pics/";
    const Row rows[] = {
        // Width 2: 001.jpg ... 010.jpg ... 100.jpg.
        {"http://www.comic27.test/comic/2204/1/index.js", "/comic/2204/1/index.js",
         Site27Pictures(relative + "2204/1/", 100, 3), "pic27=2204_1;"},
        // Trimmed; a script that sets no cookie leaves none.
        {" http://www.comic27.test/comic/2204/6/index.js ", "/comic/2204/6/index.js",
         Site27Pictures(relative + "2204/6/", 3, 3), ""},
        // The folder's GBK name and space percent-encoded as the client encodes addresses.
        // (The log escapes the "\" that is 淺's second byte.)
        {"http://www.comic27.test/comic/2205/" + Gbk("01 淺草") + "/index.js", "/comic/2205/01%20%9C\\\\%B2%DD/index.js",
         Site27Pictures(relative + "2205/1/", 3, 1), "pic27=2205_1;"},
        {"http://www2.comic27.test/comic/2204/8/index.js", "/comic/2204/8/index.js",
         Site27Pictures(relative + "2204/8/", 5, 3), "pic27=2204_8;"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        frame::RunScraper(ctx, FindSite(27).chapter, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter;
        EXPECT_EQ(ctx.shared.PictureCookie, row.cookie) << row.chapter;
        const std::string host = row.chapter.find("www2.") == std::string::npos ? "www.comic27.test" : "www2.comic27.test";
        EXPECT_EQ(PathRequests(host, row.requested), 1) << row.chapter;
        ExpectPicturesWith(ctx.shared.PageLinks, ctx.shared.PictureCookie);
    }
}

// A script that asks for picture numbers wider than any chapter needs is that chapter's error;
// the widest it may ask for still gives links.
TEST_F(Group7Test, Site27ScriptAskingForHugeNumberWidthIsAnError)
{
    const std::string chapter = "http://www.comic27.test/comic/2204/2/index.js";
    sampleWeb().set("site27.width", "1000");
    EXPECT_THROW(frame::RunScraper(ctx, FindSite(27).chapter, chapter), ChapterError);
    sampleWeb().set("site27.width", "31");
    frame::RunScraper(ctx, FindSite(27).chapter, chapter);
    EXPECT_EQ(ctx.shared.PageLinks, Site27Pictures("http://img.comic27.test/pics/2204/2/", 5, 32));
}

// The gallery's page is asked for with itself as Referer, which goes again afterwards.
TEST_F(Group7Test, Site28GalleryAskedWithItsOwnReferer)
{
    const std::string gallery = "http://www.comic28.test/manhua/872.html";
    frame::RunScraper(ctx, FindSite(28).chapter, gallery);
    EXPECT_EQ(ctx.shared.PageLinks.size(), 6u);
    EXPECT_NE(HostLog("www.comic28.test").find("Referer: " + gallery + "\""), std::string::npos);
    EXPECT_EQ(ctx.client.referer(), "");
}

// The faults every sample site serves: an index that fails lists nothing and says why.
TEST_F(Group7Test, FailedIndexListsNothing)
{
    const struct {
        int code;
        const char* page;  // host and path, as the fault key names it
    } sites[] = {{25, "www.comic25.test/html/1044/"},
                 {26, "www.comic26.test/comic/3013.html"},
                 {27, "www.comic27.test/comic/2204/"},
                 {28, "www.comic28.test/manhua/871.html"}};
    for (const auto& site : sites)
        ExpectEveryIndexFault(FindSite(site.code).example, site.page, "*1");
}

// A chapter request that fails once is asked again and gives the chapter's links; one answered
// empty gives none, but for site 25, whose fifth page only confirms the guess: its pages are
// walked. An empty answer of site 27's relay leaves relative folders without a server.
TEST_F(Group7Test, ChapterFaultsAreRetriedOrGiveNothing)
{
    const struct Row {
        int code;
        std::string chapter;
        const char* page;  // the request that fails once: host and path, as the fault key names it
        bool emptyKeepsLinks;
    } rows[] = {
        {25, "http://www.comic25.test/html/1044/2024/05/18/8", "www.comic25.test/html/1044/2024/05/18/8_5.html", true},
        {26, "http://www.comic26.test/js/3013/4.js", "www.comic26.test/js/3013/4.js", false},
        {27, "http://www.comic27.test/comic/2204/2/index.js", "www.comic27.test/comic/2204/2/index.js", false},
        {27, "http://www.comic27.test/comic/2204/2/index.js", "relay.inkreel-home.test/site27?file=getstate", false},
        {27, "http://www.comic27.test/comic/2204/5/index.js", "relay.inkreel-home.test/site27?file=getstate", true},  // an absolute folder
        {28, "http://www.comic28.test/manhua/871.html", "www.comic28.test/manhua/871.html", false},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        const TextList links = ctx.shared.PageLinks;
        ASSERT_FALSE(links.empty()) << row.chapter;
        for (const char* kind : {"404", "redirect", "drop", "empty"}) {
            sampleWeb().reset();
            sampleWeb().set(std::string("fault.") + row.page, kind + std::string("*1"));
            frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
            const bool keeps = std::string(kind) != "empty" || row.emptyKeepsLinks;
            EXPECT_EQ(ctx.shared.PageLinks, keeps ? links : TextList{}) << row.chapter << " " << row.page << " " << kind;
        }
    }
}

// The built-in downloader stores the newest chapter of every example byte for byte, sending the
// Referer and cookie its pictures want.
TEST_F(Group7Test, NewestChapterOfEachExampleDownloads)
{
    for (const int code : {25, 26, 27, 28})
        ExpectNewestChapterStoredAsServed(FindSite(code).example);
}
