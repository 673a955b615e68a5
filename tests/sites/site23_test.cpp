// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 23 and 24 against their sample site: the shared chapter scraper's folders, the
// collection's three image folders, faults on a chapter page, and case-sensitive matching after
// every routine.
#include "sites/sites.h"
#include "sitetest.h"

namespace {

class Site23Test : public SiteTest {};

const std::string Pic = "http://pic.comic23.test/";

} // namespace

TEST_F(Site23Test, PictureFolderFromThePageOrTheSection)
{
    struct Row {
        int code;              // SiteCode while the chapter is collected
        std::string chapter;
        size_t links;
        std::string first;
    };
    const Row rows[] = {
        {23, "http://www.comic23.test/book/4410/1.html", 4, Pic + "origin/4410/01/001.jpg"},  // ".../S3/..."
        {23, "http://www.comic23.test/book/4410/2.html", 5, Pic + "origin/4410/02/001.jpg"},  // ".../s3/..."
        {23, "http://www.comic23.test/book/4410/3.html", 6, Pic + "origin/4410/03/001.jpg"},  // no folder
        {24, Pic + "collections/2/5512.html", 10, Pic + "collection/origin/5512/01.jpg"},
        // Without a folder the section decides.
        {24, Pic + "collections/1/5513.html", 4, Pic + "collection/origin/5513/01.jpg"},
        {23, Pic + "collections/1/5513.html", 4, Pic + "origin/5513/01.jpg"},
    };
    for (const Row& row : rows) {
        ctx.shared.SiteCode = row.code;
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(row.code).chapter, row.chapter);
        ASSERT_EQ(ctx.shared.PageLinks.size(), row.links) << row.chapter;
        EXPECT_EQ(ctx.shared.PageLinks.front(), row.first) << row.chapter;
    }
    EXPECT_EQ(FindSite(24).chapter, FindSite(23).chapter) << "one chapter scraper for both sections";
}

TEST_F(Site23Test, CollectionFoldersTriedInTurn)
{
    struct Row {
        std::string address;
        std::vector<std::string> asked;  // paths asked for once each, in this order of folders
        std::string shown;               // the url box at the end
        size_t chapters;
    };
    const Row rows[] = {
        {Pic + "collections/2/5512.html", {"/collections/2/5512.html"}, Pic + "collections/2/5512.html", 1},
        {Pic + "collections/2/5514.html", {"/collections/2/5514.html", "/collections/1/5514.html", "/collections/3/5514.html"},
         Pic + "collections/3/5514.html", 1},
        {Pic + "collections/2/9999.html", {"/collections/2/9999.html", "/collections/1/9999.html", "/collections/3/9999.html"},
         Pic + "collections/3/9999.html", 0},
        // Without "/2/" the "/1/" address is tried, then "/3/"; without either, one request.
        {Pic + "collections/1/5514.html", {"/collections/1/5514.html", "/collections/3/5514.html"},
         Pic + "collections/3/5514.html", 1},
        {Pic + "collections/5/5512.html", {"/collections/5/5512.html"}, Pic + "collections/5/5512.html", 0},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.shared.ChapterNames.clear();
        ctx.shared.ChapterUrls.clear();
        frame::RunScraper(ctx, FindSite(24).list, row.address);
        for (const std::string& path : row.asked)
            EXPECT_EQ(PathRequests("pic.comic23.test", path), 1) << path;
        EXPECT_EQ(sampleWeb().requests("pic.comic23.test"), static_cast<int>(row.asked.size())) << row.address;
        EXPECT_EQ(ctx.urlText, row.shown) << row.address;
        ASSERT_EQ(ctx.shared.ChapterNames.size(), row.chapters) << row.address;
        if (row.chapters > 0) {
            EXPECT_EQ(ctx.shared.ChapterUrls.front(), row.shown) << row.address;
        }
    }
}

// A chapter page that fails once is asked again; one answered empty or 404 gives no links.
TEST_F(Site23Test, ChapterPageFaults)
{
    const std::string chapter = "http://www.comic23.test/book/4410/2.html";
    const struct {
        const char* kind;
        size_t links;
        int requests;
    } rows[] = {{"once", 5, 2}, {"empty", 0, 1}, {"404", 0, 1}};
    for (const auto& row : rows) {
        sampleWeb().reset();
        sampleWeb().set("fault.www.comic23.test/book/4410/2.html", row.kind);
        ctx.shared.SiteCode = 23;
        frame::RunScraper(ctx, FindSite(23).chapter, chapter);
        EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << row.kind;
        EXPECT_EQ(PathRequests("www.comic23.test", "/book/4410/2.html"), row.requests) << row.kind;
        EXPECT_FALSE(ctx.shared.CancelFlag) << row.kind;
    }
}

// Every routine of both sections matches case-insensitively only while it runs: called without
// the drivers' guard, each leaves case-sensitive matching, a failed fetch or the end of the
// operation included.
TEST_F(Site23Test, CaseSensitiveAfterEveryRoutine)
{
    using ScraperFn = void (*)(ScraperContext&, const std::string&);
    const struct {
        ScraperFn scraper;
        std::string address;
        std::string fault;  // the page that fails, "" for none
        bool ending;        // the operation ends before the routine starts
    } rows[] = {
        {FindSite(23).list, "http://www.comic23.test/book/4410", "", false},
        {FindSite(23).list, "http://www.comic23.test/book/4410", "www.comic23.test/book/4410", false},
        {FindSite(24).list, Pic + "collections/2/5512.html", "", false},
        {FindSite(24).list, Pic + "collections/2/9999.html", "", false},
        {FindSite(23).chapter, "http://www.comic23.test/book/4410/1.html", "", false},
        {FindSite(23).chapter, "http://www.comic23.test/book/4410/1.html", "", true},
    };
    for (const auto& row : rows) {
        sampleWeb().reset();
        if (!row.fault.empty())
            sampleWeb().set("fault." + row.fault, "fail");
        ctx.shared.CancelFlag = row.ending;
        ctx.shared.SiteCode = 23;
        row.scraper(ctx, row.address);
        EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive()) << row.address << " " << row.fault;
    }
    ctx.shared.CancelFlag = false;
}
