// SPDX-License-Identifier: GPL-3.0-or-later
// Site 13 against its sample site: a gallery listed as one entry and walked page by page from 0.
#include "group3test.h"
#include "sites/group3/group3.h"
#include "sitetest.h"
#include "text/errors.h"

namespace {

const std::string Main = "www.gallery13.test";
const std::string Gallery = "http://www.gallery13.test/photo/show.jsp?gid=";

class Site13Test : public SiteTest {};

} // namespace

TEST_F(Site13Test, GalleryListedUnderItsOwnName)
{
    const ListRow rows[] = {
        // Without "&pn=" the address is read as its first page.
        {Gallery + "1442", true, "太平洋图库", "未知", "2024-04-18", GbkList({"西湖春色"}), Gallery + "1442&pn="},
        {Gallery + "1443&pn=2&.html", true, "太平洋图库", "未知", "2023-10-02", GbkList({"淺草東京億瑋塡"}),
         Gallery + "1443&pn="},
    };
    for (const ListRow& row : rows)
        ExpectListed(Site13ListScraper, row);
    EXPECT_EQ(PathRequests(Main, "/photo/show.jsp?gid=1442&pn=0&.html"), 1);
    EXPECT_EQ(PathRequests(Main, "/photo/show.jsp?gid=1443&pn=2&.html"), 1);
}

TEST_F(Site13Test, PagesFromZeroOnePictureEachGaugeFromOne)
{
    struct Row {
        std::string chapter;
        const char* missing;  // the page number that answers 404, or ""
        TextList links;
        std::vector<int> gauge;
    };
    TextList gaps = PaddedPictures("http://img.gallery13.test/pics/1442/", 12, 3);
    gaps.erase(gaps.begin() + 2);
    const Row rows[] = {
        {Gallery + "1442&pn=", "", PaddedPictures("http://img.gallery13.test/pics/1442/", 12, 3),
         {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}},
        // A missing page adds nothing and the walk goes on.
        {Gallery + "1442&pn=", "2", gaps, {8, 16, 33, 41, 50, 58, 66, 75, 83, 91, 100}},
        // The secondary host's address is read on the main host; three pictures end the walk early.
        {"http://img.gallery13.test/photo/show.jsp?gid=1443&pn=", "", PaddedPictures("http://img.gallery13.test/pics/1443/", 3, 3),
         {33, 66, 100}},
    };
    for (const Row& row : rows) {
        ctx.client.disconnect();  // as the collection does after every chapter
        sampleWeb().reset();
        if (*row.missing)
            sampleWeb().set("site13.missing", row.missing);
        ctx.gauge.clear();
        ctx.client.setCustomHeaders({"X-Test: 1"});
        frame::RunScraper(ctx, Site13ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter << " " << row.missing;
        EXPECT_EQ(ctx.gauge, row.gauge) << row.chapter << " " << row.missing;
        EXPECT_TRUE(ctx.client.customHeaders().empty());
        EXPECT_EQ(ctx.client.referer(), "");
        EXPECT_FALSE(ctx.client.http11());
    }
    EXPECT_EQ(PathRequests(Main, "/photo/show.jsp?gid=1443&pn=0&.html"), 1);
    EXPECT_EQ(PathRequests(Main, "/photo/show.jsp?gid=1443&pn=3&.html"), 0);
    EXPECT_NE(HostLog(Main).find("Referer: http://www.gallery13.test/photo/show.jsp?gid=1443&pn=\""), std::string::npos);
    EXPECT_EQ(sampleWeb().connections(Main), 1) << "one kept-alive connection for the walk";
    ExpectPictures(ctx.shared.PageLinks);
}

TEST_F(Site13Test, CountThatIsNoNumberIsAConversionError)
{
    sampleWeb().set("site13.count", "many");
    EXPECT_THROW(frame::RunScraper(ctx, Site13ChapterScraper, Gallery + "1442&pn="), ConversionError);
    EXPECT_FALSE(ctx.client.http11());
}
