// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the code-page conversions: the strict UTF-8 step and the GBK edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/codepage.h"

namespace {

const std::string kGbkTitle = "\xC2\xFE\xBB\xAD\xB5\xDA\xD2\xBB\xBB\xB0";   // "漫画第一话" in GBK
const std::string kUtf8Title = "\xE6\xBC\xAB\xE7\x94\xBB\xE7\xAC\xAC\xE4\xB8\x80\xE8\xAF\x9D"; // the same in UTF-8

TEST(CodePage, Utf8ToAnsiAcceptsOnlyWellFormedSequences)
{
    struct Row {
        const char* what;
        std::string utf8;
        std::string gbk;
    };
    const std::vector<Row> rows = {
        {"ascii", "<a>1</a>", "<a>1</a>"},
        {"chinese", "<b>" + kUtf8Title + "</b>", "<b>" + kGbkTitle + "</b>"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"GBK lacks it", "a\xE2\x98\x83" "b", "a?b"},               // U+2603
        {"4-byte sequence GBK lacks", "a\xF0\x9F\x98\x80" "b" + kUtf8Title, "a?b" + kGbkTitle}, // U+1F600
        {"last 4-byte character", "a\xF4\x8F\xBF\xBF", "a?"},                                // U+10FFFF
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80", ""},
        {"truncated 4-byte sequence", "a\xF0\x9F\x98", ""},
        {"truncated last sequence", "a" + kUtf8Title.substr(0, 14), ""},
        {"stray trail byte", "a\x80" "b", ""},
        {"overlong form", "\xC0\xAF", ""},
        {"encoded surrogate", "\xED\xA0\x80", ""},
        {"GBK page", "<b>" + kGbkTitle + "</b>", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(codepage::Utf8ToAnsi(r.utf8), r.gbk) << r.what;
}

TEST(CodePage, GbkPageSurvivesTheUtf8StepButNotThePlainConversion)
{
    const std::string gbkPage = "<html><title>" + kGbkTitle + "</title>\n</html>";
    std::string body = gbkPage;
    codepage::Utf8Step(body);
    EXPECT_EQ(body, gbkPage);
    codepage::PlainUtf8Conversion(body);
    EXPECT_EQ(body, "");

    std::string utf8Page = "<title>" + kUtf8Title + "</title>";
    codepage::Utf8Step(utf8Page);
    EXPECT_EQ(utf8Page, "<title>" + kGbkTitle + "</title>");
}

TEST(CodePage, EdgeConversions)
{
    EXPECT_EQ(codepage::GbkToUtf8(kGbkTitle), kUtf8Title);
    EXPECT_EQ(codepage::Utf8ToGbk(kUtf8Title), kGbkTitle);
    EXPECT_EQ(codepage::GbkToUtf8(codepage::Utf8ToGbk(kUtf8Title + "x")), kUtf8Title + "x");
    // Bytes that are not GBK become U+FFFD; what follows them is still read.
    EXPECT_EQ(codepage::GbkToUtf8("a\xFF" "b\x81"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // The lenient direction puts "?" for whatever GBK cannot hold, 4-byte characters included.
    EXPECT_EQ(codepage::Utf8ToGbk("a\xF0\x9F\x98\x80\xE2\x98\x83\xFF" "b"), "a???b");

    EXPECT_TRUE(codepage::IsValidUtf8(kUtf8Title + "\xF0\x9F\x98\x80"));
    EXPECT_FALSE(codepage::IsValidUtf8(kGbkTitle));
}

TEST(CodePage, Utf16LeToGbk)
{
    // "漫画" U+6F2B U+753B, a snowman U+2603 GBK lacks, an emoji as a surrogate pair, "a".
    const std::string utf16 = std::string("\x2B\x6F\x3B\x75\x03\x26\x3D\xD8\x00\xDE" "a\x00", 12);
    EXPECT_EQ(codepage::Utf16LeToGbk(utf16), "\xC2\xFE\xBB\xAD??a");
}

} // namespace
