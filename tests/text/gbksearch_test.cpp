// SPDX-License-Identifier: GPL-3.0-or-later
// Searching, replacing and splitting GBK texts never takes half of a character for a match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/split.h"

// The second bytes that catch byte-wise code: 東 96 7C ("|"), 淺 9C 5C ("\"), 億 83 7C, and
// 僟 83 5F ("_"), 现连 CF D6 C1 AC, whose middle bytes spell 至 (D6 C1).
TEST(GbkSearch, FindsOnlyWholeCharacters)
{
    struct Row { const char* text; std::string needle; long expected; };
    const Row rows[] = {
        {"现连载至第12话", Gbk("至"), 6},
        {"现连载", Gbk("至"), -1},
        {"東京|x", "|", 4},
        {"淺草\\a", "\\", 4},
        {"東", "|", -1},
        {"乤a", "a", 2},            // 乤 is 81 61: its second byte looks like "a"
        {"ab", "", -1},
    };
    for (const Row& r : rows) {
        const size_t at = GbkFind(Gbk(r.text), r.needle);
        EXPECT_EQ(at == kGbkNotFound ? -1 : static_cast<long>(at), r.expected) << r.text;
    }
    EXPECT_EQ(GbkFindLast(Gbk("a_b僟"), "_"), 1u); // 僟 is 83 5F
    EXPECT_EQ(GbkFindLast(Gbk("a東_b_東c"), "_"), 5u);
    EXPECT_EQ(GbkFindLast(Gbk("a_東"), "|"), kGbkNotFound);
    EXPECT_EQ(GbkFindFirstOf(Gbk("淺:x"), "\\:"), 2u);
    EXPECT_EQ(GbkFindLastOf(Gbk("a\\淺"), "\\:"), 1u);
    // A needle ending in a lone lead byte does not take half of the next character.
    EXPECT_EQ(GbkFind(Gbk("a中"), "a\xD6"), kGbkNotFound);
    EXPECT_FALSE(GbkContains(Gbk("现连"), Gbk("至")));
    // A stray lead byte does not swallow the line break or "/" after it.
    EXPECT_EQ(GbkFind("a\x81\nb", "\n"), 2u);
    EXPECT_EQ(GbkFindFirstOf("\x81/", "/"), 1u);
}

TEST(GbkSearch, ReplaceAndSplitKeepCharactersWhole)
{
    std::string serial = Gbk("现连载至第12话");
    ReplaceFirst(serial, Gbk("至"), Gbk("中"));
    EXPECT_EQ(serial, Gbk("现连载中第12话"));

    std::string names = Gbk("東1|東2|億");
    ReplaceAll(names, "|", "^");
    EXPECT_EQ(names, Gbk("東1^東2^億"));

    std::string mixed = Gbk("乤ShowComic乤showcomic");
    ReplaceAllIgnoringCase(mixed, "showcomic", "X");
    EXPECT_EQ(mixed, Gbk("乤X乤X"));
    std::string lookalike = Gbk("乤");
    ReplaceAllIgnoringCase(lookalike, "A", "X"); // 乤 folds to nothing that reads as "a"
    EXPECT_EQ(lookalike, Gbk("乤"));
    // The first only, in any letter case; the "a" inside 乤 is no letter of its own.
    std::string page = Gbk("乤.htm/A.HtML/a.html");
    EXPECT_TRUE(ReplaceFirstIgnoringCase(page, "a.html", "b"));
    EXPECT_EQ(page, Gbk("乤.htm/b/a.html"));
    EXPECT_FALSE(ReplaceFirstIgnoringCase(page, ".htm.", ""));

    EXPECT_EQ(SplitText(Gbk("東a.jpg|淺b.jpg|"), "|"),
              (std::vector<std::string>{Gbk("東a.jpg"), Gbk("淺b.jpg"), ""}));
    // A separator that begins with a two-byte character loses that whole character.
    EXPECT_EQ(SplitText(Gbk("a第1b第2"), Gbk("第")), (std::vector<std::string>{"a", "1b", "2"}));
    EXPECT_EQ(SplitText(Gbk("a话第1"), Gbk("话第")), (std::vector<std::string>{"a", Gbk("第1")}));
}
