// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 3 to 6 together: whole analyses and collections, retries that end on cancel, and the
// sample sites' hook that adds a chapter.
#include "analysis/frame.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sitetable.h"
#include "delivery/downloadlayout.h"
#include "delivery/listfiles.h"
#include "sites/group1/group1.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Adds nothing to SiteTest; the tests use its ctx and sampleWeb.
class Group1Test : public SiteTest {};

} // namespace

TEST_F(Group1Test, ExampleAddressesAnalyseAndCollect)
{
    for (const SiteExample& example : SiteExamples()) {
        // Only the examples with codes 3 to 6 run here. Each gets its own data folder and view on
        // the sample web.
        if (example.code < 3 || example.code > 6)
            continue;
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.user = "reader01";
        view.password = "secret01";
        view.url = example.address;
        RunAnalysis(view);
        EXPECT_EQ(view.statusColour, StatusColour::Success) << example.address;
        ASSERT_GT(view.lst.size(), 8u) << example.address << ": the list scrolls";

        // Ticks the last two entries of the chapter list before collecting.
        view.tickChapter(static_cast<int>(view.lst.size()) - 1);
        view.tickChapter(static_cast<int>(view.lst.size()) - 2);
        CollectLinks(view);
        ASSERT_GE(view.state().AllLinks.size(), 6u) << example.address;
        TextList pictures;
        for (const std::string& line : view.state().AllLinks)
            pictures.push_back(line.substr(0, line.find("?/")));
        ExpectPictures(pictures);
    }
}

// Traditional characters whose second GBK byte is "\\" (淺) or "|" (東, 億) come through the
// analysis, the picture names and the folders whole.
TEST_F(Group1Test, TraditionalCharactersStayWhole)
{
    struct Row {
        const char* address;
        const char* title;
        const char* info;
        TextList names; // newest first
        const char* firstPicture; // name of the oldest chapter's first picture on its server, or ""
    };
    const Row rows[] = {
        {"http://www.manhua3.test/comic/tokyo/", "東京淺草", "现连载中第3话",
         GbkList({"第3話 億萬", "第2話 淺草", "第1話 東京"}), ""},
        {"http://www.comic4b.test/type.aspx?id=5", "東方億萬", "連載中", GbkList({"第2話 淺草", "第1話 東京"}), ""},
        {"http://www.manhua5.test/comic/1207/", "東京淺草", "未知", GbkList({"第2卷 淺草", "第1卷 東京"}),
         "東001.jpg"},
        {"http://www.comic6.test/comic/55/", "淺草東京", "連載中", GbkList({"第2回 億萬", "第1回 淺草"}), ""},
    };
    for (const Row& row : rows) {
        const TempFolder data;
        PlainMainView view(data.path().string());
        view.ctx.useSampleWeb();
        view.user = "reader01";
        view.password = "secret01";
        view.url = row.address;
        RunAnalysis(view);
        EXPECT_EQ(view.title(), Gbk(row.title)) << row.address;
        EXPECT_EQ(view.infoText(), Gbk(row.info)) << row.address;
        // The expected names are GBK-encoded and newest first, so the oldest chapter is the last
        // entry.
        ASSERT_EQ(view.lst, row.names) << row.address;

        const int oldest = static_cast<int>(view.lst.size()) - 1;
        view.tickChapter(oldest);
        CollectLinks(view);
        const TextList& links = view.state().AllLinks;
        ASSERT_GE(links.size(), 3u) << row.address;
        // The last entry is the chapter ticked above, and its name goes into the expected folder
        // and file names.
        const std::string chapter = view.lst.back();
        const std::string first = links.front().substr(0, links.front().find("?/"));
        // An empty firstPicture skips the name check, but the picture is still checked below.
        if (*row.firstPicture) {
            EXPECT_EQ(first.substr(first.rfind('/') + 1), Gbk(row.firstPicture)) << row.address;
        }
        ExpectPictures({first});

        DownloadLayout layout("/save/", view.title());
        // Index 0 is the chapter's first picture, which is why the expected file name ends in
        // _0001.jpg.
        const PicturePlace place = layout.place(view.state().CollectedChapters.front(), 0);
        EXPECT_EQ(place.folder, "/save/down/" + view.title() + "/" + view.title() + "_" + chapter) << row.address;
        EXPECT_EQ(place.file, view.title() + "_" + chapter + "_0001.jpg") << row.address;
    }
}

TEST_F(Group1Test, FailingChapterServerRetriesUntilCancel)
{
    struct Row {
        int code;
        const char* chapter;
        const char* host;  // where the failing requests go
    };
    const Row rows[] = {
        {3, "http://www.manhua3.test/manhua/hero/99.html", "www.manhua3.test"},
        {4, "http://ctc.comic4b.test/display.aspx?id=999", "ctc.comic4b.test"},
        {5, "http://ctc.view.manhua5.test/comicdir/1205/vol01/", "ctc.read.manhua5.test"},  // answers 503
        {6, "http://ctc.comic6.test/display.aspx?id=9999", "ctc.comic6.test"},
    };
    for (const Row& row : rows) {
        // Clears request counts and keys left by earlier rows. "site5.down" is set for every row;
        // the row comment marks site 5's server as the one answering 503.
        sampleWeb().reset();
        sampleWeb().set("site5.down", "1");
        // The previous row left the flag true, and it must start false.
        ctx.shared.CancelFlag = false;
        // The window closes once the server has refused the chapter three times.
        ctx.onProcessMessages = [&] {
            if (sampleWeb().requests(row.host) >= 3)
                ctx.shared.CancelFlag = true;
        };
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        EXPECT_TRUE(ctx.shared.CancelFlag) << row.chapter << ": only the cancel ends it";
        EXPECT_GE(sampleWeb().requests(row.host), 3) << row.chapter;
    }
}

TEST_F(Group1Test, ControlHookAddsChapters)
{
    struct Row {
        const char* key;
        const char* count;
        int code;
        const char* address;
        const char* newest;
    };
    const Row rows[] = {
        {"site3.hero.extra", "1", 3, "http://www.manhua3.test/comic/hero/", "第13话 新"},
        {"site4.3.extra", "2", 4, "http://www.comic4b.test/type.aspx?id=3", "第14话 新"},
        {"site5.1205.extra", "1", 5, "http://www.manhua5.test/comic/1205/", "第11话 新"},
        {"site6.88.extra", "1", 6, "http://www.comic6.test/comic/88/", "第11话 新"},
    };
    for (const Row& row : rows) {
        // Each row's key adds the given number of chapters to one site. The keys differ per site,
        // so rows cannot affect each other.
        sampleWeb().set(row.key, row.count);
        PlainContext fresh;
        fresh.useSampleWeb();
        frame::RunScraper(fresh, FindSite(row.code).list, row.address);
        ASSERT_FALSE(fresh.shared.ChapterNames.empty()) << row.address;
        // The added chapter is the newest, so it comes first in ChapterNames.
        EXPECT_EQ(fresh.shared.ChapterNames.front(), Gbk(row.newest)) << row.address;
    }
}

TEST_F(Group1Test, LineBreaksDecodedFromAPageNeverAddALine)
{
    // This key makes site 3's page carry line breaks inside the decoded values.
    sampleWeb().set("site3.crlf", "1");
    const TempFolder data;
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.url = "http://www.manhua3.test/comic/jianghu/";
    RunAnalysis(view);
    view.tickChapter(static_cast<int>(view.lst.size()) - 1);
    CollectLinks(view);

    const TextList& links = view.state().AllLinks;
    ASSERT_FALSE(links.empty());
    for (const std::string& line : links)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    const std::string text = LinkLinesText(links);
    // One '\n' per link means each line ends with exactly one newline and no link added a line of
    // its own.
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), links.size());
}
