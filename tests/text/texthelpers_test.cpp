// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of cases for the text helpers the site scrapers share.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "text/errors.h"
#include "text/asciicase.h"
#include "text/gbk.h"
#include "text/texthelpers.h"

using namespace std::string_literals;

namespace {

// An input and the text a helper should make of it.
struct TextCase {
    std::string text, expected;
};

template <typename Helper>
void ExpectEach(Helper helper, std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(helper(c.text), c.expected) << c.text;
}

} // namespace

TEST(SplitText, Pieces)
{
    struct Row { std::string text, separator; std::vector<std::string> pieces; };
    const Row rows[] = {
        {"a,b,", ",", {"a", "b", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {",,", ",", {"", "", ""}},
        {"a<tdb<tdc", "<td", {"a", "tdb", "tdc"}}, // only the separator's first character goes
        {"aXbxc", "x", {"aXb", "c"}},              // case-sensitive
        {"abc", "", {"abc"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SplitText(r.text, r.separator), r.pieces) << r.text << " at " << r.separator;
}

TEST(HexPairsToText, Decodes)
{
    ExpectEach(HexPairsToText, {
        {"414", ""},           // fewer than 4 characters
        {"41424", "AB"},       // odd last character ignored
        {"6a6B", "jk"},
        {"00FF41", "\0\xFF" "A"s},
    });
}

TEST(HexPairsToText, NonHexPairRaises)
{
    for (const char* text : {"414G", "41 242", "4142zz"})
        EXPECT_THROW(HexPairsToText(text), ConversionError) << text;
}

TEST(HexToInt, Values)
{
    struct Row { std::string text; int value; };
    const Row rows[] = {{"0", 0}, {"1A", 26}, {"ff", 255}, {"00041", 65}, {"7FFFFFFF", INT_MAX}};
    for (const Row& r : rows)
        EXPECT_EQ(HexToInt(r.text), r.value) << r.text;
}

TEST(HexToInt, BadTextRaisesNamingIt)
{
    for (const char* text : {"", "G", "1 ", "-1", "0x1", "$1F", "100000000"})
        EXPECT_THROW(HexToInt(text), ConversionError) << text;
    try {
        HexToInt("12Q4");
        FAIL() << "no exception";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("12Q4"), std::string::npos) << e.what();
    }
}

TEST(Utf16HexToText, Decodes)
{
    ExpectEach(Utf16HexToText, {
        {"4E2D", "\xD6\xD0"},          // U+4E2D in GBK
        {"4e2d0041", "\xD6\xD0" "A"},
        {"00004E2D", ""},              // ends at the first code unit 0000
        {"004100000042", "A"},
        {"", ""},
        {"0041004", "A\x04"},          // last group of three: its third character is the low byte
        {"0E01", "?"},                 // a character GBK lacks
    });
}

TEST(Utf16HexToText, BadGroupRaisesNamingIt)
{
    struct Row { std::string text, named; };
    const Row rows[] = {
        {"4E2D0", "'0'"},     // last group of one character
        {"4E2D00", "'00'"},   // last group of two characters
        {"4G2D", "4G2D"},
        {"4E2D00G1", "00G1"},
    };
    for (const Row& r : rows) {
        try {
            Utf16HexToText(r.text);
            ADD_FAILURE() << "no exception for " << r.text;
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
        }
    }
}

TEST(Base64ToText, Decodes)
{
    ExpectEach(Base64ToText, {
        {"QUJD", "ABC"}, {"QUI=", "AB"}, {"QQ==", "A"},
        // RFC 4648 test vectors, padded and unpadded
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"}, {"Zg", "f"}, {"Zm9vYmE", "fooba"},
        {"/+8=", "\xFF\xEF"},
        {"QUJDR", "ABC"},      // length 1 mod 4 loses its last character
    });
}

TEST(Base64ChunksToText, JoinsDecodedChunks)
{
    ExpectEach(Base64ChunksToText, {
        {"QUI=QQ==", "ABA"}, {"QUJD", "ABC"}, {"", ""}, {"==QQ", "A"}, {"QQ=QQ=QQ", "AAA"},
    });
}

TEST(UrlEncode, Encodes)
{
    ExpectEach(UrlEncode, {
        {"a b-c", "a+b%2Dc"},
        {"AZaz09", "AZaz09"},
        {"-._~", "%2D%2E%5F%7E"},
        {"\xD6\xD0", "%D6%D0"},       // each byte of a GBK character
        {"a\nb/", "a%0Ab%2F"},
        {"", ""},
    });
}

TEST(UnshiftText, Decodes)
{
    ExpectEach(UnshiftText, {
        {"#A", "A"},
        {"AB", "AA"},                 // B lowered by one
        {"A#BC", "ABA"},              // literal B still counts as output
        {"##A", "A"},
        {"A$C", "A#C"},               // $ comes out as #, so C is taken literally
        {"\\\\", "\\"},               // "\\" becomes "\" before shifting
        {"a\\\\b", "a[`"},
        {"\\\\\\", "\\["},            // three backslashes collapse to two
        {"A\x00"s, "A\xFF"},          // wraps modulo 256
        {"A#", "A"},
        {"", ""},
    });
}

TEST(NumberedPictureUrl, Schemes)
{
    const std::string servers = "http://s1/|http://s2/|http://s3/";
    struct Row { int width, number; std::string base; int server, multiplier, type; std::string url; };
    const Row rows[] = {
        {2, 5, "http://h/c/", 1, 0, 2, "http://h/c/005.jpg"},       // absolute base drops the server
        {2, 5, "http://h/c/", 1, 0, 3, "http://h/c/006004005.jpg"},
        {0, 1, "pic/", 3, 0, 3, "http://s3/pic/201.jpg"},
        {0, 12, "pic/", 2, 0, 2, "http://s2/pic/12.jpg"},
        {2, 5, "pic/", 2, 0, 1, "http://s2/pic/92635005.jpg"},     // longer numbers are not cut
        {5, 1, "pic/", 1, 0, 5, "http://s1/pic/028527000001.jpg"},
        {4, 1, "pic/", 1, 0, 6, "http://s1/pic/1952700001.jpg"},
        {4, 1, "pic/", 1, 0, 7, "http://s1/pic/1862700001.jpg"},
        {4, 1, "pic/", 1, 0, 8, "http://s1/pic/1853700001.jpg"},
        {4, 1, "pic/", 1, 7, 9, "http://s1/pic/1852800001.jpg"},   // multiplier only above type 10
        {4, 1, "pic/", 1, 0, 10, "http://s1/pic/1882800001.jpg"},
        {1, 3, "pic/", 1, 7, 12, "http://s1/pic/2103.jpg"},
        {1, 3, "pic/", 1, 0, 12, "http://s1/pic/5558103.jpg"},
        {1, 3, "pic/", 4, 0, 12, "pic/5558103.jpg"},               // server entry out of range
        {1, 3, "pic/", 0, 0, 12, "pic/5558103.jpg"},               // server number 0
    };
    for (const Row& r : rows)
        EXPECT_EQ(NumberedPictureUrl(servers, r.width, r.number, r.base, r.server, r.multiplier,
                                     r.type),
                  r.url)
            << "type " << r.type << " number " << r.number;
}

TEST(GbkAsciiLower, FoldsLatinLettersButNotTheSecondByteOfAChineseCharacter)
{
    // 丄 (81 41) and 乤 (81 61) differ only in the case their second byte would have as a letter.
    EXPECT_EQ(GbkAsciiLower(Gbk("Vol.A 丄")), Gbk("vol.a 丄"));
    EXPECT_NE(GbkAsciiLower(Gbk("丄")), GbkAsciiLower(Gbk("乤")));
    EXPECT_EQ(GbkAsciiLower(Gbk("第B话")), GbkAsciiLower(Gbk("第b话")));
    // A lone lead byte at the end is left alone.
    EXPECT_EQ(GbkAsciiLower("A\x81"), "a\x81");
}

TEST(TextAfterMarker, ValueUpToTheClosingCharacterNearEnough)
{
    struct Row { std::string text; size_t within; std::string expected; };
    const std::string marker = "var p = '";
    const Row rows[] = {
        {"x var p = 'http://a.test/'; var p = 'b';", 99, "http://a.test/"},  // the first marker
        {"var p = '';", 99, ""},
        {"var q = 'a';", 99, ""},                                              // no marker
        {"var p = 'abc", 99, ""},                                              // never closed
        {"var p = 'abcd'", 5, "abcd"},                                        // the closing byte is the 5th
        {"var p = 'abcde'", 5, ""},                                           // the 6th: too far
        {"var p = '" + Gbk("東") + "x'", 99, Gbk("東") + "x"},               // 東's second byte is "|"
        {"var p = '" + std::string("\x81'") + "a'", 99, "\x81"},             // "'" cannot be a second byte
        {"var p = '" + Gbk("東") + "'", 3, Gbk("東")},
        {"var p = '" + Gbk("東") + "'", 2, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TextAfterMarker(r.text, marker, '\'', r.within), r.expected) << r.text;
    // The second byte of a two-byte character never closes: 東 is 96 7C.
    EXPECT_EQ(TextAfterMarker("[" + Gbk("東") + "|]", "[", '|', 99), Gbk("東"));
    EXPECT_EQ(TextAfterMarker("[" + Gbk("東") + "|]", "[", '|', 2), "");
}
