// SPDX-License-Identifier: GPL-3.0-or-later
// DES in ECB mode and the hex framing of stored patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "crypto/DES.h"
#include "hexbytes.h"
#include "text/errors.h"

using namespace std::string_literals;

namespace {

// One single-block case: key, plain block and expected cipher block, each as 16 upper-case hex
// digits for 8 bytes.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published single-block vectors (FIPS 81 ECB example, the classic worked example, and the
// usual weak/edge keys).
const Vector kVectors[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9"},
    {"0123456789ABCDEF", "666F7220616C6C20", "893D51EC4B563B53"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    {"3000000000000000", "1000000000000001", "958E6E627A05557B"},
    {"1111111111111111", "1111111111111111", "F40379AB9E0EC533"},
    {"0123456789ABCDEF", "1111111111111111", "17668DFC7292532D"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "ED39D950FA74BCC4"},
};

const std::string kFipsKey = FromHex("0123456789ABCDEF");
const std::string kFipsCipher = "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53";
const std::string kFipsPlain = "Now is the time for all ";

} // namespace

TEST(Des, PublishedVectorsBothWays)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
        const std::string key = FromHex(v.key);
        // ToHex writes upper case, so this comparison with the vector needs no case folding.
        EXPECT_EQ(ToHex(DesEncryptText(FromHex(v.plain), key)), v.cipher);
        // The hex-producing call must give exactly the same upper-case digits as raw encryption
        // followed by ToHex.
        EXPECT_EQ(EncipherHexText(FromHex(v.plain), key), v.cipher);
        // Deciphering drops trailing NULs, so an all-zero plain block comes back empty.
        EXPECT_EQ(DesDecryptText(FromHex(v.cipher), key), WithoutTrailingNuls(FromHex(v.plain)));
    }
}

TEST(Des, BlocksAreIndependent)
{
    // The 24-byte plain text needs no padding, and its cipher is the three cipher blocks of the
    // second, third and fourth vectors joined, since each 8-byte block is enciphered alone.
    EXPECT_EQ(EncipherHexText(kFipsPlain, kFipsKey), kFipsCipher);
    // The same block twice enciphers to the same cipher block twice.
    EXPECT_EQ(EncipherHexText("Now is tNow is t", kFipsKey), "3FA40E8A984D48153FA40E8A984D4815");
}

// DecipherHexText reads whole 16-digit groups only. Digit case does not matter, an odd last digit
// is never read, and a group shorter than 16 digits adds nothing.
TEST(Des, DecipherHexTextFraming)
{
    std::string lower = kFipsCipher;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string mixed = kFipsCipher;
    // Lower-casing every other character mixes cases inside single bytes, such as "3f" next to
    // "a4".
    for (size_t i = 0; i < mixed.size(); i += 2)
        mixed[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(mixed[i])));

    const struct {
        std::string hex;
        std::string plain;
    } cases[] = {
        {"", ""},
        {"3FA40E8A984D48", ""},                       // 7 bytes: less than one block
        {"3FA40E8A984D4815", "Now is t"},
        {kFipsCipher, kFipsPlain},
        {lower, kFipsPlain},
        {mixed, kFipsPlain},
        {kFipsCipher + "8", kFipsPlain},              // odd length: last digit unread
        {kFipsCipher + "z", kFipsPlain},              // even when it is no hex digit
        {kFipsCipher + "893D51EC4B56", kFipsPlain},   // a trailing group of 6 bytes is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hex \"" + c.hex + "\"");
        EXPECT_EQ(DecipherHexText(c.hex, kFipsKey), c.plain);
    }
}

// Encryption pads with NULs to a multiple of 8 bytes, and empty text stays empty: 9 bytes give 16.
// Decryption strips trailing NULs, so a text that ended in NULs cannot round-trip, while inner
// NULs survive.
TEST(Des, NulPaddingRoundTrip)
{
    const std::string key = "http://inkreel-home.test/";
    const struct {
        std::string plain;
        size_t cipherSize;
        std::string back;
    } cases[] = {
        {"", 0, ""},
        {"abc", 8, "abc"},
        {"12345678", 8, "12345678"},
        {"123456789", 16, "123456789"},
        {"abc\0\0"s, 8, "abc"},                // plain text that ended in NULs loses them
        {"12345678\0"s, 16, "12345678"},
        {"a\0b"s, 8, "a\0b"s},                  // inner NULs stay
        {"\xB1\xEA\xCC\xE2(\\d+)", 16, "\xB1\xEA\xCC\xE2(\\d+)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("plain \"" + ToHex(c.plain) + "\"");
        const std::string cipher = DesEncryptText(c.plain, key);
        EXPECT_EQ(cipher.size(), c.cipherSize);
        EXPECT_EQ(DesDecryptText(cipher, key), c.back);
        EXPECT_EQ(DecipherHexText(EncipherHexText(c.plain, key), key), c.back);
    }
}

TEST(Des, KeyIsFirstEightBytesNulPadded)
{
    const std::string text = "<title>(.+?)</title>";
    const std::string stored = EncipherHexText(text, "http://i");
    EXPECT_EQ(EncipherHexText(text, "http://inkreel-home.test/"), stored);
    EXPECT_EQ(DecipherHexText(stored, "http://inkreel-home.test/"), text);
    EXPECT_NE(EncipherHexText(text, "http://j"), stored);
    EXPECT_NE(DecipherHexText(stored, "http://j"), text);

    EXPECT_EQ(EncipherHexText(text, "abc"), EncipherHexText(text, "abc\0\0\0\0\0"s));
    // An empty key text is the all-zero key of the published vector.
    EXPECT_EQ(EncipherHexText(std::string(8, '\0'), ""), "8CA64DE9C1B123A7");
}

// HexByteValue reads the high digit then the low one, in either case: 'A','0' gives 10*16=160 and
// '7','e' gives 7*16+14=126.
TEST(Des, HexByteValue)
{
    const struct {
        char high, low;
        int value;
    } cases[] = {{'0', '0', 0}, {'0', 'a', 10}, {'0', 'A', 10}, {'A', '0', 160},
                 {'f', 'F', 255}, {'9', '9', 153}, {'7', 'e', 126}};
    for (const auto& c : cases)
        EXPECT_EQ(HexByteValue(c.high, c.low), c.value) << c.high << c.low;
}

// Every digit pair is checked, even in texts shorter than a block such as "3G", unlike the odd
// last digit in the framing test that is never read. Every failure must raise PatternError with
// exactly this message.
TEST(Des, NotAHexString)
{
    const std::string bad[] = {"3G", "G3", "g0", " 3FA4", "3FA40E8A984D481-", "0x12", "\xA3\xB3\xA3\xB3", "3F\0A"s};
    for (const std::string& hex : bad) {
        SCOPED_TRACE("hex \"" + hex + "\"");
        try {
            DecipherHexText(hex, kFipsKey);
            ADD_FAILURE() << "no error raised";
        } catch (const PatternError& error) {
            EXPECT_STREQ(error.what(), "Error: not a Hex String");
        }
    }
    EXPECT_THROW(HexByteValue('0', 'x'), PatternError);
}
