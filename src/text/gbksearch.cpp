// SPDX-License-Identifier: GPL-3.0-or-later
// Character-boundary searches over GBK texts.
#include "text/gbksearch.h"

#include "text/asciicase.h"

namespace {

// Moves a boundary cursor forward until it reaches or passes `target`.
size_t BoundaryAtOrAfter(std::string_view text, size_t cursor, size_t target)
{
    // The cursor lands only on character starts, so a target inside a two-byte character gives the
    // position just after that character.
    while (cursor < target)
        cursor += GbkCharWidth(text, cursor);
    return cursor;
}

} // namespace

size_t GbkFind(std::string_view text, std::string_view needle, size_t from)
{
    if (needle.empty())
        return kGbkNotFound;
    // boundary is a known character start that never moves back, so checking all the candidates
    // walks the text once; `from` must itself be a boundary.
    size_t boundary = from;
    for (size_t p = text.find(needle, from); p != std::string_view::npos; p = text.find(needle, boundary)) {
        boundary = BoundaryAtOrAfter(text, boundary, p);
        // The candidate starts on the second byte of a character, so the next search resumes at
        // boundary, which is already past it.
        if (boundary != p)
            continue;
        // A needle that ends in a lead byte would take half of the next character along.
        if (BoundaryAtOrAfter(text, p, p + needle.size()) == p + needle.size())
            return p;
        // The match would end inside a character; the search resumes one whole character later.
        boundary += GbkCharWidth(text, boundary);
    }
    return kGbkNotFound;
}

size_t GbkFindLast(std::string_view text, std::string_view needle)
{
    size_t last = kGbkNotFound;
    // Stepping only one character past each hit lets overlapping occurrences count: "aa" in "aaa"
    // gives 1.
    for (size_t p = GbkFind(text, needle); p != kGbkNotFound; p = GbkFind(text, needle, p + GbkCharWidth(text, p)))
        last = p;
    return last;
}

bool GbkContains(std::string_view text, std::string_view needle)
{
    // GbkFind reports an empty needle as not found, so that case is answered here.
    return needle.empty() || GbkFind(text, needle) != kGbkNotFound;
}

size_t GbkFindFirstOf(std::string_view text, std::string_view chars, size_t from)
{
    for (size_t i = from; i < text.size(); i += GbkCharWidth(text, i)) {
        if (GbkCharWidth(text, i) == 1 && chars.find(text[i]) != std::string_view::npos)
            return i;
    }
    return kGbkNotFound;
}

size_t GbkFindLastOf(std::string_view text, std::string_view chars)
{
    size_t last = kGbkNotFound;
    // p + 1 is a boundary because every hit is a one-byte character.
    for (size_t p = GbkFindFirstOf(text, chars); p != kGbkNotFound; p = GbkFindFirstOf(text, chars, p + 1))
        last = p;
    return last;
}

std::string GbkReplaceChars(std::string_view text, std::string_view chars, char by)
{
    std::string result(text);
    // Each search runs on result, one byte past the last replacement.
    for (size_t p = GbkFindFirstOf(result, chars); p != kGbkNotFound; p = GbkFindFirstOf(result, chars, p + 1))
        result[p] = by;
    return result;
}
