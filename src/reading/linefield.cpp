// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping byte strings for the reader's line file.
#include "reading/linefield.h"

#include <cstdint>

namespace {

// Lowercase digits only, matching the only form HexValue accepts back.
constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c)
{
    // Uppercase hex is refused, since EscapeField never writes it.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence of two bytes or more at `at`, 0 when there is none
// (a stray byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
size_t MultiByteLength(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    // Leads C0 and C1 would only start overlong two-byte forms. F5 and above would exceed
    // U+10FFFF, so these leads give 0.
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                                         : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    const uint8_t second = byte(at + 1);
    // The lead alone cannot rule out these cases, so the second byte is checked. E0 below A0 and
    // F0 below 90 are overlong, ED above 9F is a surrogate, and F4 above 8F is beyond U+10FFFF.
    // For example, ED A0 80 gives 0.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string EscapeField(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<uint8_t>(bytes[at]);
        // A high byte outside a well-formed sequence falls through to the switch. There the
        // default escapes it, so ED A0 80 becomes "\xed\xa0\x80".
        if (c >= 0x80) {
            if (const size_t length = MultiByteLength(bytes, at)) {
                out.append(bytes.substr(at, length));
                at += length;
                continue;
            }
        }
        ++at;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // DEL (0x7F) and C0 controls other than tab, LF and CR are written as "\xHH". ESC, for
            // example, becomes "\x1b".
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
    }
    return out;
}

std::optional<std::string> UnescapeField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t at = 0; at < field.size(); ++at) {
        const char c = field[at];
        // These raw bytes would separate fields or lines in the file, so a field holding one is
        // refused.
        if (c == '\t' || c == '\n' || c == '\r')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A lone "\" at the end of the field is refused.
        if (++at == field.size())
            return std::nullopt;
        switch (field[at]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // The check at + 2 < size ensures both hex digits exist before either is read. Without
            // it, "\x4" could read past the field.
            const int high = at + 2 < field.size() ? HexValue(field[at + 1]) : -1;
            const int low = high >= 0 ? HexValue(field[at + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            // Two hex digits give at most 255, so the value fits one byte. "\x1b" gives high 1 and
            // low 11, which is byte 0x1B.
            out += static_cast<char>(high << 4 | low);
            at += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}
