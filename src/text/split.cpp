// SPDX-License-Identifier: GPL-3.0-or-later
// SplitText: pieces of a text between occurrences of a separator.
#include "text/split.h"

#include "text/asciicase.h"
#include "text/gbksearch.h"

std::vector<std::string> SplitText(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty())
        return {std::string(text)};
    std::string_view rest = text;
    for (size_t p = GbkFind(rest, separator); p != kGbkNotFound; p = GbkFind(rest, separator)) {
        pieces.emplace_back(rest.substr(0, p));
        // The pages this was written for rely on only the separator's first character going.
        rest.remove_prefix(p + GbkCharWidth(separator, 0));
    }
    pieces.emplace_back(rest);
    return pieces;
}
