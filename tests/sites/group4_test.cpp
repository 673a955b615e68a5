// SPDX-License-Identifier: GPL-3.0-or-later
// Sites 15 to 17 from the address to the links: whole analyses with two ticked chapters, the
// relay's server text and parameters, and the fifth-page check with its fallback walk.
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "sitetest.h"
#include "support/plainmainview.h"
#include "support/tempfolder.h"

#include <cstdio>
#include <functional>

namespace {

class Group4Test : public SiteTest {};

// Site 15's picture names 001.jpg ... in the folder `prefix`.
TextList Site15Pictures(const std::string& prefix, int count)
{
    return Links(1, count, [&](int i) { return prefix + Padded(i, 3) + ".jpg"; });
}

// Site 16's computed names: the number times `factor`, then the number, both with `digits` digits.
TextList Site16Pictures(const std::string& prefix, int count, int factor, int digits)
{
    return Links(1, count, [&](int i) { return prefix + Padded(i * factor, digits) + Padded(i, digits) + ".jpg"; });
}

// Site 17's computed names 000001, 001002 ... after `prefix`.
TextList Site17Pictures(const std::string& prefix, int count)
{
    return Links(1, count, [&](int i) { return prefix + Padded(i - 1, 3) + Padded(i, 3) + ".jpg"; });
}

} // namespace

TEST_F(Group4Test, AddressGivesInfoChaptersAndTheTickedChaptersLinks)
{
    const std::string a15 = "http://www.comic15a.test/pics/2314/", b15 = "http://www.comic15b.test/pics/2315/";
    const std::string a17 = "http://www.comic17a.test/", mh17 = "http://mh.comic17a.test/";
    const AnalysisRow rows[] = {
        // "index.htm" dropped; "&nbsp;" out of the title; "WebUrl" and "+" in the prefix.
        {"http://www.comic15a.test/book/2314/index.htm", "天空之城", "连载中", "2024-03-18",
         GbkList({"第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话"}),
         {8, 9},
         Joined(Site15Pictures(a15 + "1/", 4), Site15Pictures(a15 + "2/", 5)),
         "", "http://www.comic15a.test/book/2314/10.htm"},
        // The other host stands for "WEBURL"; trailing "+" becomes the folder's "/".
        {"http://www.comic15b.test/book/2315/", "東京億瑋", "完結", "2023-11-02",
         GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}), {0, 1},
         Joined(Site15Pictures(b15 + "2/", 4), Site15Pictures(b15 + "3/", 5)),
         "", "http://www.comic15b.test/book/2315/3.htm"},
        // Chapter pattern A on the cleaned page; type 1 on server 2, two-digit padding plus one.
        {"http://www.comic16.test/comic/3310", "星海之歌", "连载中", "2024-05-01",
         GbkList({"第12话", "第11话", "第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话",
                  "第1话"}),
         {10, 11},
         Joined(Site16Pictures("http://img2.comic16.test/3310/1/", 4, 18527, 3),
                Site16Pictures("http://img2.comic16.test/3310/2/", 5, 18527, 3)),
         "", "http://www.comic16.test/comic/3310/12/"},
        // Pattern B around the comic key (another comic's chapter left out); type 12 with the
        // script's factor 7; an absolute base and no server number.
        {"http://www.comic16.test/comic/3311/", "東京億瑋", "完結", "2023-08-15", GbkList({"第3話東京", "第2話塡詞", "第1話淺草"}),
         {0, 1},
         Joined(Site16Pictures("http://img1.comic16.test/3311/2/", 4, 7, 2),
                Site16Pictures("http://img1.comic16.test/3311/3/", 5, 7, 2)),
         "", "http://www.comic16.test/comic/3311/3/"},
        // Absolute "mh." links turn "www."; two pictures walk the pages, three are computed.
        {"http://www.comic17a.test/type/1871.html", "远古传说", "未知", "2024-06-01",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         {8, 9},
         Joined({a17 + "pic/1871/1/s1.jpg", a17 + "pic/1871/1/s2.jpg"}, Site17Pictures(a17 + "pic/1871/2/", 3)),
         "view=1871_2;seen=1;seen=1;", a17 + "view/1871/10.html?c=10&page="},
        // On "mh." the links stay there; a fifth name that differs and a page without the script
        // both walk.
        {"http://mh.comic17a.test/type/1871.html", "远古传说", "未知", "2024-06-01",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         {5, 6},
         Joined(Links(1, 5, [&](int i) { return mh17 + "pic/1871/4/x" + Padded(i - 1, 3) + Padded(i, 3) + ".jpg"; }),
                Site17Pictures(mh17 + "pic/1871/5/", 6)),
         "view=1871_5;seen=1;seen=1;", mh17 + "view/1871/10.html?c=10&page="},
        // The older table (pattern B); six and seven pictures whose fifth matches.
        {"http://www.comic17b.test/type/1872.html", "東京億瑋", "未知", "2023-10-20",
         GbkList({"第3話 東京", "第2話 塡詞", "第1話 淺草"}), {0, 1},
         Joined(Site17Pictures("http://www.comic17b.test/pic/1872/2/", 6),
                Site17Pictures("http://www.comic17b.test/pic/1872/3/", 7)),
         "view=1872_3;seen=1;seen=1;", "http://www.comic17b.test/view/1872/3.html?c=3&page="},
    };
    for (const AnalysisRow& row : rows)
        ExpectAnalysedAndCollected(row);
}

// A chapter whose page claims more pictures than a chapter may hold is given up and reported;
// the other chapters are still collected.
TEST_F(Group4Test, Site17ChapterClaimingTooManyPicturesIsGivenUpAlone)
{
    sampleWeb().set("site17.claim", "3:10001");
    const TempFolder data;
    PlainMainView view(data.path().string());
    view.ctx.useSampleWeb();
    view.rename = false;
    view.url = "http://www.comic17a.test/type/1871.html";
    ASSERT_TRUE(RunAnalysis(view));
    for (const int entry : {6, 7, 8}) // chapters 4, 3 and 2
        view.tickChapter(entry);
    CollectLinks(view);
    const std::string a17 = "http://www.comic17a.test/";
    EXPECT_EQ(view.state().AllLinks,
              Joined(Site17Pictures(a17 + "pic/1871/2/", 3),
                     Links(1, 5, [&](int i) { return a17 + "pic/1871/4/x" + Padded(i - 1, 3) + Padded(i, 3) + ".jpg"; })));
    ASSERT_EQ(view.failedChapters.size(), 1u);
    EXPECT_EQ(view.failedChapters[0].rfind(Gbk("第3回: the page claims 10001 pictures"), 0), 0u) << view.failedChapters[0];
    EXPECT_FALSE(view.ctx.client.http11()) << "the scraper's settings are restored";
}

TEST_F(Group4Test, ExampleAddressesAreSampleComics)
{
    EXPECT_EQ(AnalyseExamples(15, 17), 3);
}

// Without the relay's server text the index page is never asked for.
TEST_F(Group4Test, Site16ServerTextFailureEndsTheListing)
{
    sampleWeb().set("site16.noservers", "1");
    ctx.shared.PictureServerText = "left";
    frame::RunScraper(ctx, FindSite(16).list, "http://www.comic16.test/comic/3310/");
    EXPECT_TRUE(ctx.shared.ChapterNames.empty());
    EXPECT_EQ(PathRequests("www.comic16.test", "/comic/3310/"), 0);
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
}

TEST_F(Group4Test, Site16ParametersTypeAndMultiplier)
{
    struct Row {
        const char* chapter;
        const char* fault;   // "" for none
        size_t links;
        const char* script;  // the multiplier script's path
        int scriptRequests;
    };
    const Row rows[] = {
        // Type 1: no multiplier request.
        {"http://www.comic16.test/comic/3310/3/", "", 3, "/js/vol1.js", 0},
        {"http://www.comic16.test/comic/3311/1/", "", 3, "/js/vol12.js", 1},
        // A count of 0 gives no links.
        {"http://www.comic16.test/comic/3311/1/", "site16.zero", 0, "/js/vol12.js", 1},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        if (*row.fault)
            sampleWeb().set(row.fault, "1");
        ctx.shared.PictureServerText = "http://img1.comic16.test/|http://img2.comic16.test/";
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, FindSite(16).chapter, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << row.chapter;
        EXPECT_EQ(PathRequests("www.comic16.test", row.script), row.scriptRequests) << row.chapter;
        ExpectPictures(ctx.shared.PageLinks);
    }
}

// The fifth page decides: computed addresses stand, or the pages are walked.
TEST_F(Group4Test, Site17FifthPageCheckAndFallbackWalk)
{
    struct Row {
        int chapter;
        size_t links;
        bool walked;
    };
    const Row rows[] = {
        {1, 2, true},  // two pictures: always walked
        {2, 3, false}, // three: computed, nothing to check
        {3, 4, false}, // four: computed, nothing to check
        {4, 5, true},  // the fifth differs from the page's own picture
        {5, 6, true},  // no script on the fifth page
        {7, 5, false}, // the fifth matches
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        const std::string k = std::to_string(row.chapter);
        const std::string chapter = "http://www.comic17a.test/view/1871/" + k + ".html?c=" + k + "&page=";
        frame::RunScraper(ctx, FindSite(17).chapter, chapter);
        EXPECT_EQ(ctx.shared.PageLinks.size(), row.links) << chapter;
        EXPECT_EQ(PathRequests("www.comic17a.test", "/view/1871/" + k + "_5.html?c=" + k + "&page=5"),
                  row.walked && row.links >= 5 ? 2 : 1)
            << chapter;
        EXPECT_EQ(PathRequests("www.comic17a.test", "/view/1871/" + k + "_1.html?c=" + k + "&page=1"), row.walked ? 1 : 0)
            << chapter;
        EXPECT_EQ(ctx.shared.PictureCookie, "view=1871_" + k + ";seen=1;seen=1;") << chapter;
        ExpectPictures(ctx.shared.PageLinks);
    }
}
