// SPDX-License-Identifier: GPL-3.0-or-later
// Site 12 against its sample site: two header shapes, chapter scripts on three mirrors.
#include "group3test.h"
#include "sites/group3/group3.h"
#include "sitetest.h"

namespace {

class Site12Test : public SiteTest {};

} // namespace

TEST_F(Site12Test, HeaderShapeAThenBAndNamedChaptersOnly)
{
    const ListRow rows[] = {
        // Shape A wins over a related comic in shape B; a link without a name is no chapter.
        {"http://www.comic12.test/html/5531/", true, "大漠孤烟", "连载中", "2024-05-20",
         GbkList({"第10回", "第9回", "第8回", "第7回", "第6回", "第5回", "第4回", "第3回", "第2回", "第1回"}),
         "http://pic1.comic12img.test/Utility/5531/#110.js"},
        {"http://www.comic12.test/html/5532/", true, "東瀛億萬", "完結", "2023-09-09",
         GbkList({"第3回 東京", "第2回 瑋塡", "第1回 淺草"}), "http://pic1.comic12img.test/Utility/5532/#103.js"},
    };
    for (const ListRow& row : rows)
        ExpectListed(Site12ListScraper, row);
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
}

TEST_F(Site12Test, FailingMirrorMovesToTheNextWithTheReaderPageAsReferer)
{
    struct Row {
        const char* failures;   // script requests that fail before one answers
        int requests[3];        // script requests per mirror
        const char* answering;  // the mirror that answered, which names its own pictures
    };
    const Row rows[] = {
        {"0", {1, 0, 0}, "pic1"},
        {"1", {1, 1, 0}, "pic2"},
        {"2", {1, 1, 1}, "pic3"},
        {"3", {2, 1, 1}, "pic1"},  // three failures bring the address back to the first
    };
    const char* mirrors[] = {"pic1.comic12img.test", "pic2.comic12img.test", "pic3.comic12img.test"};
    for (const Row& row : rows) {
        sampleWeb().reset();
        sampleWeb().set("site12.fail", row.failures);
        frame::RunScraper(ctx, Site12ChapterScraper, "http://pic1.comic12img.test/Utility/5531/#102.js");
        EXPECT_EQ(ctx.shared.PageLinks,
                  PaddedPictures("http://" + std::string(row.answering) + ".comic12img.test/pics/5531/102/", SamplePages(2), 3))
            << row.failures;
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(PathRequests(mirrors[m], "/Utility/5531/102.js"), row.requests[m]) << row.failures << " " << mirrors[m];
        EXPECT_NE(HostLog(mirrors[0]).find("Referer: http://pic1.comic12img.test/AllComic/Browser.html?c=5531&v=102&p=1\""),
                  std::string::npos);
        EXPECT_EQ(ctx.client.referer(), "");
    }
    ExpectPictures(ctx.shared.PageLinks);
}
