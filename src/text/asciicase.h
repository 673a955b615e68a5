// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII letters in GBK texts: classing and case folding that leave every other byte as it is.
#pragma once

#include <string>
#include <string_view>

inline bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

// Bytes of the GBK character starting at `i`: a lead byte 0x81 to 0xFE takes the next byte along
// when that can be a second byte (0x40 to 0xFE but 0x7F); a broken pair is two characters, so a
// line break or a "/" after a stray lead byte is still seen.
inline size_t GbkCharWidth(std::string_view text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x81 || c > 0xFE || i + 1 >= text.size())
        return 1;
    const unsigned char next = static_cast<unsigned char>(text[i + 1]);
    return (next >= 0x40 && next <= 0xFE && next != 0x7F) ? 2 : 1;
}

// Folds the ASCII letters that stand alone in a GBK text; the second byte of a Chinese character
// may look like a letter and keeps its case, so two different characters never fold together.
inline std::string GbkAsciiLower(std::string_view text)
{
    std::string lower(text);
    for (size_t i = 0; i < lower.size(); i += GbkCharWidth(lower, i)) {
        if (GbkCharWidth(lower, i) == 1)
            lower[i] = AsciiLower(lower[i]);
    }
    return lower;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}
