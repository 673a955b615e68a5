// SPDX-License-Identifier: GPL-3.0-or-later
// Site 11 against its sample site: UTF-8 clean-ups, chapters through the relay, and chapter pages
// that name a picture after themselves.
#include "group3test.h"
#include "sites/group3/group3.h"
#include "sitetest.h"

namespace {

const std::string Relay = "http://relay.inkreel-home.test/site11?fixurl=";

class Site11Test : public SiteTest {};

TextList Pictures(const char* comic, int k, const char* ending)
{
    const std::string chapter = (k < 10 ? "0" : "") + std::to_string(k);
    return PaddedPictures(std::string("http://img.manhua11.test/pics/") + comic + "/" + chapter + "/", SamplePages(k), 2, ending);
}

} // namespace

TEST_F(Site11Test, IndexCleanedUpGivesInfoAndChapters)
{
    const ListRow rows[] = {
        // "&diams;" and "&#9830;" go, " [" loses its space, the state its first space, and a
        // two-digit year gains "20"; chapters link straight to their pages.
        {"http://www.manhua11.test/comic/7001/", true, "星河旅人", "连载中", "2009-03-15",
         GbkList({"第10话", "第9话", "第8话", "第7话", "第6话", "第5话", "第4话", "第3话", "第2话", "第1话[序章]"}),
         "http://www.manhua11.test/comic/7001/700110.html"},
        // Only the first space of the state goes; a four-digit year stays; every chapter goes
        // through the relay, its link URL-encoded.
        {"http://www.manhua11.test/comic/7002/", true, "東京淺草物語", "已完 結", "2024-06-04",
         GbkList({"第4話 東京", "第3話 淺草", "第2話 瑋塡", "第1話 億萬"}), Relay + "%2Fgo%2Easp%3Fc%3D700204"},
    };
    for (const ListRow& row : rows)
        ExpectListed(Site11ListScraper, row);
    EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());

    // Chapters without a title are not listed.
    ctx.titleText.clear();
    ctx.shared.ChapterNames.clear();
    ctx.shared.ChapterUrls.clear();
    frame::RunScraper(ctx, Site11ListScraper, "http://www.manhua11.test/comic/7003/");
    EXPECT_TRUE(ctx.shared.ChapterNames.empty());
    EXPECT_TRUE(ctx.shared.ChapterUrls.empty());
}

TEST_F(Site11Test, ChapterPageHidesItsOwnNameAndReadsHtmlAsHtm)
{
    struct Row {
        std::string chapter;
        TextList links;
    };
    // The page of chapter k names a picture after itself with ".JPG", ".png", ".PNG" or ".jpg"
    // (k = 1, 2, 3, 4); its picture options end ".html", ".HTML" or ".htm".
    const Row rows[] = {
        {"http://www.manhua11.test/comic/7001/700101.html", Pictures("7001", 1, ".jpg")},
        {"http://www.manhua11.test/comic/7001/700102.html", Pictures("7001", 2, ".jpg")},
        {"http://www.manhua11.test/comic/7001/700103.html", Pictures("7001", 3, ".jpg")},
        {"http://www.manhua11.test/comic/7001/700104.html", Pictures("7001", 4, ".jpg")},
        // Through the relay to a ".htm" page.
        {Relay + "%2Fgo%2Easp%3Fc%3D700203", Pictures("7002", 3, ".png")},
        // A link the relay does not know: no page, no links, and no endless asking.
        {Relay + "%2Fgo%2Easp%3Fc%3D999901", {}},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        ctx.shared.PageLinks = {"left over"};
        frame::RunScraper(ctx, Site11ChapterScraper, row.chapter);
        EXPECT_EQ(ctx.shared.PageLinks, row.links) << row.chapter;
        EXPECT_FALSE(ctx.shared.CancelFlag) << row.chapter;
        if (!row.links.empty()) {
            EXPECT_NE(HostLog("www.manhua11.test").find("Referer: http://www.manhua11.test/"), std::string::npos);
        }
        EXPECT_EQ(ctx.client.referer(), "");
        EXPECT_FALSE(ctx.shared.SharedMatcher.caseInsensitive());
    }
    ExpectPictures(Pictures("7002", 3, ".png"));
}
