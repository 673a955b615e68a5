// SPDX-License-Identifier: GPL-3.0-or-later
// Site 9 against its sample site: numbered pages under ".html" or ".htm", on one connection.
#include "sites/sites.h"
#include "sitetest.h"

namespace {

const std::string Main = "www.manga9.test";

class Site9Test : public SiteTest {};

} // namespace

TEST_F(Site9Test, ChapterPagesSwitchExtensionAfterAFailureOrAnUnreadPage)
{
    struct Row {
        const char* ad;  // the page that shows an advertisement instead of a picture
        const char* chapter;
        TextList links;
        std::vector<std::pair<const char*, int>> requests;  // path, how often asked
        int connections;
        const char* progress;
    };
    const Row rows[] = {
        {"", "http://www.manga9.test/vol/2211_1_0.htm",
         {"http://www.manga9.test/pics/2211/1/000.jpg", "http://img.manga9.test/pics/2211/1/001.jpg",
          "http://www.manga9.test/pics/2211/1/002.jpg", "http://img.manga9.test/pics/2211/1/003.jpg"},
         {{"/vol/2211_1_0.html", 1}, {"/vol/2211_1_3.html", 1}, {"/vol/2211_1_4.html", 0}, {"/vol/2211_1_0.htm", 0}},
         1, "[3/4]"},
        // The site answers ".htm" only: one failure, then ".htm" from page to page.
        {"", "http://www.manga9.test/vol/2212_2_0.htm",
         {"http://www.manga9.test/pics/2212/2/000.jpg", "http://img.manga9.test/pics/2212/2/001.jpg",
          "http://www.manga9.test/pics/2212/2/002.jpg"},
         {{"/vol/2212_2_0.html", 1}, {"/vol/2212_2_0.htm", 1}, {"/vol/2212_2_1.htm", 1}, {"/vol/2212_2_1.html", 0}},
         2, "[2/3]"},
        // Page 1 is read under ".html" but holds no picture: page 2 is tried as ".htm" first.
        {"1", "http://www.manga9.test/vol/2211_1_0.htm",
         {"http://www.manga9.test/pics/2211/1/000.jpg", "http://www.manga9.test/pics/2211/1/002.jpg",
          "http://img.manga9.test/pics/2211/1/003.jpg"},
         {{"/vol/2211_1_1.html", 1}, {"/vol/2211_1_2.htm", 1}, {"/vol/2211_1_2.html", 1}, {"/vol/2211_1_3.html", 1}},
         2, "[3/4]"},
    };
    for (const Row& row : rows) {
        ctx.client.disconnect();  // as the driver does after every chapter
        sampleWeb().reset();
        sampleWeb().set("site9.ad", row.ad);
        ctx.client.setCustomHeaders({"X-Left: over"});
        frame::RunScraper(ctx, FindSite(9).chapter, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter << " ad " << row.ad;
        for (const auto& [path, count] : row.requests)
            EXPECT_EQ(PathRequests(Main, path), count) << path << " ad " << row.ad;
        EXPECT_EQ(sampleWeb().connections(Main), row.connections) << row.chapter << " ad " << row.ad;
        EXPECT_EQ(ctx.statusText, Gbk("正在分析图片连接") + row.progress);
        EXPECT_FALSE(ctx.client.http11());
        EXPECT_TRUE(ctx.client.customHeaders().empty());
        ExpectPictures(ctx.shared.PageLinks);
    }
}
