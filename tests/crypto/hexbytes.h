// SPDX-License-Identifier: GPL-3.0-or-later
// Hex helpers for the crypto tests, written apart from the code under test.
#pragma once

#include <string>
#include <string_view>

// Converts each pair of hex digits to one byte, dropping an odd last digit.
inline std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

inline std::string ToHex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : bytes) {
        // Writes the high nibble first, in upper case, so byte 0xAB becomes "AB".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

// Strips trailing NULs as deciphering does, to form the expected plain text.
inline std::string WithoutTrailingNuls(std::string text)
{
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}
