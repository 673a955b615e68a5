// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the gunzip attempt on gzip members with various headers and on bodies that are not one.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gzip.h"
#include "platform/transferlimits.h"

namespace {

std::string RawDeflate(const std::string& text)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A gzip member: the 10-byte header with `flags`, then `fields` (the optional parts those flags
// announce), the deflate data and an 8-byte trailer.
std::string Member(const std::string& text, unsigned char flags, const std::string& fields, char magic = '\x1F')
{
    std::string header = {magic, '\x8B', '\x08', static_cast<char>(flags), 0, 0, 0, 0, 0, '\x03'};
    return header + fields + RawDeflate(text) + std::string("\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 8);
}

// A gzip member of `size` zero bytes, which deflate about a thousand to one; deflated a piece at
// a time so the zeros are never held whole.
std::string ZeroBomb(std::int64_t size)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string zeros(1 << 20, '\0');
    std::string out = {'\x1F', '\x8B', '\x08', 0, 0, 0, 0, 0, 0, '\x03'};
    char buffer[1 << 16];
    for (std::int64_t left = size;;) {
        const auto piece = static_cast<uInt>(std::min<std::int64_t>(left, static_cast<std::int64_t>(zeros.size())));
        left -= piece;
        s.next_in = reinterpret_cast<Bytef*>(zeros.data());
        s.avail_in = piece;
        int rc;
        do {
            s.next_out = reinterpret_cast<Bytef*>(buffer);
            s.avail_out = sizeof buffer;
            rc = deflate(&s, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - s.avail_out);
        } while (s.avail_out == 0);
        if (left == 0) {
            EXPECT_EQ(rc, Z_STREAM_END);
            break;
        }
    }
    deflateEnd(&s);
    return out;
}

// Larger than the 32768-byte inflate buffer, so the output is collected over several rounds.
std::string PageText()
{
    std::string page = "<html>\n";
    for (int i = 0; i < 3000; ++i)
        page += "<li><a href=\"/comic/" + std::to_string(i) + ".htm\">" + std::to_string(i * 7919 % 1000) + "</a></li>\n";
    return page + "</html>";
}

TEST(Gzip, MembersAreDecoded)
{
    const std::string page = PageText();
    struct Row {
        const char* what;
        std::string member;
    };
    const std::vector<Row> rows = {
        {"no optional fields", Member(page, 0x00, "")},
        {"file name", Member(page, 0x08, std::string("index.html\0", 11))},
        {"extra, name, comment, header crc",
         Member(page, 0x1E, std::string("\x03\x00xyz" "a.htm\0" "note\0" "\xAA\xBB", 18))},
        {"magic not checked", Member(page, 0x08, std::string("n\0", 2), 'X')},
        {"no trailer", Member(page, 0x00, "").substr(0, Member(page, 0x00, "").size() - 8)},
    };
    for (const Row& r : rows) {
        std::string body = r.member;
        EXPECT_TRUE(GunzipAttempt(body)) << r.what;
        EXPECT_TRUE(body == page) << r.what;
    }
}

TEST(Gzip, AnythingElseLeavesTheBodyAsItWas)
{
    const std::string member = Member(PageText(), 0x08, std::string("index.html\0", 11));
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"html page", "<html><body>\xC2\xFE\xBB\xAD</body></html>"},
        {"empty", ""},
        {"header only", member.substr(0, 10)},
        {"file name never ends", member.substr(0, 16)},
        {"truncated member", member.substr(0, member.size() / 2)},
        {"broken deflate data", member.substr(0, 21) + std::string(64, '\xFF')},
    };
    for (const auto& [what, input] : rows) {
        std::string body = input;
        EXPECT_FALSE(GunzipAttempt(body)) << what;
        EXPECT_TRUE(body == input) << what;
    }
}

TEST(Gzip, InflatingPastTheCapLeavesTheBodyAsItWas)
{
    const std::string bomb = ZeroBomb(1000000);
    ASSERT_LT(bomb.size(), 2000u);
    struct Row {
        std::int64_t cap;
        bool decoded;
    };
    for (const Row& row : {Row{999999, false}, Row{1000000, true}}) {
        std::string body = bomb;
        EXPECT_EQ(GunzipAttempt(body, row.cap), row.decoded) << row.cap;
        EXPECT_TRUE(body == (row.decoded ? std::string(1000000, '\0') : bomb)) << row.cap;
    }

    // The default cap is the body cap.
    const std::string bigBomb = ZeroBomb(kBodyCap + 1);
    std::string body = bigBomb;
    EXPECT_FALSE(GunzipAttempt(body));
    EXPECT_TRUE(body == bigBomb);
}

} // namespace
