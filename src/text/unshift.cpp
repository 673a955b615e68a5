// SPDX-License-Identifier: GPL-3.0-or-later
// UnshiftText: decoder for position-shifted texts.
#include "text/unshift.h"

namespace {

std::string collapseDoubleBackslashes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
            ++i;
    }
    return result;
}

} // namespace

std::string UnshiftText(std::string_view text)
{
    const std::string input = collapseDoubleBackslashes(text);
    std::string result;
    result.reserve(input.size());
    int count = 0;
    bool literal = false;
    for (char c : input) {
        int v = static_cast<unsigned char>(c);
        if (c != '#') {
            if (!literal)
                v -= count;
            result += static_cast<char>(v & 0xFF);
            ++count;
            literal = false;
        }
        // The shifted value decides, so a character that comes out as "#" also marks the next one.
        if (v == '#')
            literal = true;
    }
    return result;
}
