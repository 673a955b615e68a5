// Sites 3 to 6 together: whole analyses and collections, retries that end on cancel, and the
// sample sites' hook that adds a chapter.
#include "analysis/dispatch.h"
#include "analysis/linkcollection.h"
#include "analysis/scandriver.h"
#include "analysis/sitetable.h"
#include "sites/group1/group1.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <cstdlib>
#include <filesystem>

namespace {

class Group1Test : public SiteTest {};

} // namespace

TEST_F(Group1Test, ExampleAddressesAnalyseAndCollect)
{
    for (const SiteExample& example : SiteExamples()) {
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
        sampleWeb().reset();
        sampleWeb().set("site5.down", "1");
        ctx.shared.CancelFlag = false;
        // The window closes once the server has refused the chapter three times.
        ctx.onProcessMessages = [&] {
            if (sampleWeb().requests(row.host) >= 3)
                ctx.shared.CancelFlag = true;
        };
        FindChapterScraper(row.code)(ctx, row.chapter);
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
        sampleWeb().set(row.key, row.count);
        PlainContext fresh;
        fresh.useSampleWeb();
        FindListScraper(row.code)(fresh, row.address);
        ASSERT_FALSE(fresh.shared.ChapterNames.empty()) << row.address;
        EXPECT_EQ(fresh.shared.ChapterNames.front(), Gbk(row.newest)) << row.address;
    }
}
