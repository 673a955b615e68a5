// SPDX-License-Identifier: GPL-3.0-or-later
// Hexadecimal digits both ways: the value of one digit, and a byte written as two.
#pragma once

#include <string>

// 0 to 15, or -1 for a character that is no hex digit.
inline int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends the byte as two upper-case hex digits, high digit first.
inline void AppendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}
