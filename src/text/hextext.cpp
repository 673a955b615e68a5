// SPDX-License-Identifier: GPL-3.0-or-later
// Hex-digit decoders: HexToInt, HexPairsToText, Utf16HexToText.
#include "text/hextext.h"

#include <climits>

#include "text/codepage.h"
#include "text/errors.h"
#include "text/hexdigit.h"

namespace {

[[noreturn]] void notHex(std::string_view what, std::string_view text)
{
    // The message names the caller and the offending text.
    throw ConversionError(std::string(what) + ": '" + std::string(text) +
                          "' is not a valid hexadecimal number");
}

} // namespace

int HexToInt(std::string_view text)
{
    // An empty text has no value, so it is rejected rather than read as 0.
    if (text.empty())
        notHex("HexToInt", text);
    long long value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            notHex("HexToInt", text);
        value = value * 16 + digit;
        // The check after every digit keeps value below INT_MAX * 16 + 16, so it cannot overflow:
        // "7FFFFFFF" gives 2147483647 and "80000000" throws.
        if (value > INT_MAX)
            notHex("HexToInt", text);
    }
    return static_cast<int>(value);
}

std::string HexPairsToText(std::string_view text)
{
    // Texts of up to three characters give "" without their digits being checked, so "zz" gives ""
    // but "zzzz" throws.
    if (text.size() < 4)
        return {};
    std::string result;
    result.reserve(text.size() / 2);
    // The bound k + 1 < size skips an odd last character: "41424" gives "AB".
    for (size_t k = 0; k + 1 < text.size(); k += 2) {
        int high = HexDigit(text[k]);
        int low = HexDigit(text[k + 1]);
        if (high < 0 || low < 0)
            notHex("HexPairsToText", text.substr(k, 2));
        result += static_cast<char>(high * 16 + low);
    }
    return result;
}

std::string Utf16HexToText(std::string_view text)
{
    std::string utf16le;
    utf16le.reserve(text.size() / 2);
    for (size_t p = 0; p < text.size(); p += 4) {
        std::string_view group = text.substr(p, 4);
        // A three-character group keeps a one-digit low byte: "004" gives high 0x00 and low 0x04.
        if (group.size() < 3)
            throw ConversionError("Utf16HexToText: the last group '" + std::string(group) +
                                  "' lacks its low byte");
        int high;
        int low;
        try {
            high = HexToInt(group.substr(0, 2));
            low = HexToInt(group.substr(2));
        } catch (const ConversionError&) {
            notHex("Utf16HexToText", group);
        }
        // Low byte first builds UTF-16LE for the converter.
        utf16le += static_cast<char>(low);
        utf16le += static_cast<char>(high);
    }
    // The text ends at its first code unit 0000.
    for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        // Only whole code units are checked, so the zero byte in 0041 (bytes 41 00) does not end
        // the text.
        if (utf16le[i] == 0 && utf16le[i + 1] == 0) {
            utf16le.resize(i);
            break;
        }
    }
    // An empty result is returned without opening a converter.
    if (utf16le.empty())
        return {};
    return codepage::Utf16LeToGbk(utf16le);
}
