// SPDX-License-Identifier: GPL-3.0-or-later
// Names made from page texts: cleaned to stay in their folder, cut to fit a file name.
#include "text/codepage.h"
#include "text/gbk.h"
#include "text/safename.h"

#include <gtest/gtest.h>

TEST(SafeName, ReplacesTheNineCharacters)
{
    EXPECT_EQ(SafeName("A/B:C?"), "A_B_C_");
    EXPECT_EQ(SafeName("a\\b*c<d>e|f\"g"), "a_b_c_d_e_f_g");
    EXPECT_EQ(SafeName(" keep . spaces "), " keep . spaces ");
    // The second bytes of 東 (7C "|"), 淺 (5C "\\") and 億 (7C) are not characters of their own.
    EXPECT_EQ(SafeName(Gbk("東京|淺草\\億萬")), Gbk("東京_淺草_億萬"));
}

TEST(SafeComponent, StaysInsideItsFolder)
{
    const std::pair<std::string, std::string> rows[] = {
        {"..", "___"}, {".", "__"}, {"", "_"}, {"  ", "_"}, {" ../.. ", ".._.."},
        {std::string("a\0b", 3), "a_b"}, {" Title ", "Title"},
        {"a\tb\r\n", "a_b"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(SafeComponent(in), out) << in;

    // A very long Chinese name is cut at a character boundary to fit a file name.
    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += Gbk("漫");
    const std::string cut = SafeComponent(longName, 4);
    const std::string utf8 = codepage::GbkToUtf8(cut);
    EXPECT_LE(utf8.size() + 4, 255u);
    EXPECT_EQ(codepage::Utf8ToGbk(utf8), cut);
    EXPECT_GT(cut.size(), 100u);
}

// Byte pairs the converter cannot map are written as replacement characters, up to six bytes a
// pair: the cut goes by the name as it is written, so it still fits its room.
TEST(SafeComponent, FitsByTheNameAsWritten)
{
    const char* const pairs[] = {"\xAA\xA1", "\xF8\xA1", "\xFE\xFE", "\xA1\x40", "\xFF", "\xD7\xFA\xA1"};
    for (const char* pair : pairs) {
        std::string title;
        while (title.size() < 300)
            title += pair;
        const std::string name = SafeComponent(title, 5);
        EXPECT_LE(WrittenNameSize(name) + 5, 255u) << pair;
        EXPECT_EQ(codepage::GbkToUtf8(name).size(), WrittenNameSize(name));
        EXPECT_GT(WrittenNameSize(name) + 5 + 6, 255u) << pair << ": cut no shorter than it must be";
        EXPECT_EQ(title.compare(0, name.size(), name), 0) << pair;
        EXPECT_LE(WrittenNameSize(CutName(title, 100)), 100u) << pair;
    }
    EXPECT_EQ(CutName(Gbk("東京"), 5), Gbk("東")) << "three bytes each, never half a character";
    EXPECT_EQ(CutName("ab", 0), "");
}

TEST(WithoutControlCharacters, DropsLineBreaksButNoPartOfACharacter)
{
    EXPECT_EQ(WithoutControlCharacters("http://h/a.jpg\r\nhttp://x/b.jpg\t\x7F"), "http://h/a.jpghttp://x/b.jpg");
    EXPECT_EQ(WithoutControlCharacters(Gbk("東\n淺")), Gbk("東淺"));
}
