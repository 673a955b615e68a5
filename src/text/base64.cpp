// SPDX-License-Identifier: GPL-3.0-or-later
// Base64ToText and Base64ChunksToText.
#include "text/base64.h"

#include "text/split.h"

namespace {

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Characters outside the alphabet count as six zero bits, so decoding never fails.
    return 0;
}

} // namespace

std::string Base64ToText(std::string_view text)
{
    for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i)
        text.remove_suffix(1);
    std::string result;
    result.reserve(text.size() * 3 / 4);
    unsigned bits = 0;
    int bitCount = 0;
    for (char c : text) {
        // The low bitCount bits are pending, and each full byte is taken from the top of them:
        // "TWE" gives 'M' after W and 'a' after E, and its last two bits are dropped.
        bits = (bits << 6) | static_cast<unsigned>(base64Value(c));
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            result += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return result;
}

std::string Base64ChunksToText(std::string_view text)
{
    std::string result;
    // Each piece is decoded on its own and starts on a fresh six-bit boundary.
    for (const std::string& piece : SplitText(text, "="))
        result += Base64ToText(piece);
    return result;
}
