// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli favorites end to end: add, the update check after a new chapter, new chapters
// chosen, remove.
#include "clitesting.h"
#include "favorites/bookmarkstore.h"
#include "text/codepage.h"

using namespace clitesting;
using nlohmann::json;

namespace {

using CliFavoritesTest = CliTest;

// A second favorite on the same site, so that a check can mark one comic and leave the other
// unmarked.
const std::string kTokyo = "http://www.manhua3.test/comic/tokyo/";

} // namespace

TEST_F(CliFavoritesTest, CheckListsTheComicWithANewChapterAndMarksIt)
{
    ASSERT_EQ(cli({"favorites", "add", kHero}).status, 0);
    ASSERT_EQ(cli({"favorites", "add", kTokyo}).status, 0);
    const CliResult listed = cli({"favorites", "list", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Favorites are listed in the order they were added, each with its recorded latest chapter and
    // a marked flag.
    EXPECT_EQ(json::parse(listed.out),
              json::parse(R"([{"title": "Hero Academy", "url": ")" + kHero +
                          R"(", "latest": "第12话", "marked": false},
                              {"title": "東京淺草", "url": ")" + kTokyo + R"(", "latest": "第3話 億萬", "marked": false}])"));

    // Nothing new yet.
    CliResult check = cli({"favorites", "check", "--json"});
    ASSERT_EQ(check.status, 0) << check.err;
    // When nothing is new, --json prints an empty array rather than nothing.
    EXPECT_EQ(json::parse(check.out), json::array());

    // Adds a chapter to the hero comic's page, so only that comic has news.
    sampleWeb().set("site3.hero.extra", "1");
    check = cli({"favorites", "check", "--json"});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(json::parse(check.out),
              json::parse(R"([{"title": "Hero Academy", "url": ")" + kHero + R"(", "latest": "第12话", "marked": true}])"));
    const CliResult plain = cli({"favorites", "check"});
    // Without --json each line is a star, title, latest chapter and address, separated by tabs.
    EXPECT_EQ(plain.out, "*\tHero Academy\t第12话\t" + kHero + "\n");

    // As in the window: marked, no visit recorded, title and dates refreshed.
    const std::vector<FavoriteItem> items = BookmarkStore(configFolder()).FillFavorites();
    // The check rewrites the stored records, which are read back here straight from the bookmark
    // file.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].address, kHero);
    // The mark is stored as the string "1", and "0" when unmarked.
    EXPECT_EQ(items[0].isupdate, "1");
    // The stored chapter name is in GBK, not UTF-8.
    EXPECT_EQ(items[0].lastname, codepage::Utf8ToGbk("第12话"));
    EXPECT_EQ(items[1].isupdate, "0");
}

TEST_F(CliFavoritesTest, NewChaptersAreChosenWithoutTheFileBeingWrittenAndRemoveErases)
{
    ASSERT_EQ(cli({"favorites", "add", kHero}).status, 0);
    // Two extra chapters, 13 and 14, appear on the comic's page.
    sampleWeb().set("site3.hero.extra", "2");
    const std::string before = ReadFileBytes(bookmarkPath());
    // For a favorite, links with no --chapters chooses the same new chapters as "--chapters new".
    for (const auto& args : {std::vector<std::string>{"links", kHero, "--no-rename"},
                             std::vector<std::string>{"links", kHero, "--no-rename", "--chapters", "new"}}) {
        const CliResult links = cli(args);
        ASSERT_EQ(links.status, 0) << links.err;
        const std::vector<std::string> lines = Lines(links.out);
        ASSERT_FALSE(lines.empty());
        // Chapters 13 and 14, oldest first.
        EXPECT_EQ(lines.front().rfind("http://pic.manhua3.test/hero/13/", 0), 0u) << links.out;
        EXPECT_EQ(lines.back().rfind("http://pic.manhua3.test/hero/14/", 0), 0u) << links.out;
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("/hero/12/"), std::string::npos) << line;
    }
    // The bookmark file is compared byte for byte with its state before both links runs.
    EXPECT_EQ(ReadFileBytes(bookmarkPath()), before) << "only add, remove and check write the favorites";

    // Typed as the user likes: the record of the analysed address goes.
    const CliResult removed = cli({"favorites", "remove", "WWW.manhua3.test/comic/hero/"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_TRUE(BookmarkStore(configFolder()).FillFavorites().empty());
    const CliResult again = cli({"favorites", "remove", kHero});
    // Removing a favorite that is no longer there exits with 1.
    EXPECT_EQ(again.status, 1);

    // Not a favorite any more: nothing is new, so nothing is chosen.
    EXPECT_EQ(cli({"links", kHero, "--chapters", "new"}).status, 2);
}
