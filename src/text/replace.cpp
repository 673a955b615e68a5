// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text replacement.
#include "text/replace.h"

#include "text/asciicase.h"
#include "text/gbksearch.h"

bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    // GbkFind reports an empty `from` as not found, so nothing changes and false is returned.
    const size_t pos = GbkFind(text, from);
    if (pos == kGbkNotFound)
        return false;
    text.replace(pos, from.size(), to);
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    std::string result;
    size_t done = 0;
    // Each search resumes at done, the end of the last match, so matches never overlap and
    // inserted `to` text is never searched again.
    for (size_t pos = GbkFind(text, from); pos != kGbkNotFound; pos = GbkFind(text, from, done)) {
        result.append(text, done, pos - done);
        result += to;
        done = pos + from.size();
    }
    result.append(text, done, std::string::npos);
    text = std::move(result);
}

bool ReplaceFirstIgnoringCase(std::string& text, const std::string& from, const std::string& to)
{
    // Folding keeps every byte where it was, so a place in the folded text is one in the text.
    const size_t pos = GbkFind(GbkAsciiLower(text), GbkAsciiLower(from));
    if (pos == kGbkNotFound)
        return false;
    // The span replaced is in the original text, with its own case; folding keeps lengths, so
    // from.size() fits.
    text.replace(pos, from.size(), to);
    return true;
}

void ReplaceAllIgnoringCase(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    const std::string wanted = GbkAsciiLower(from);
    std::string result;
    size_t done = 0;
    // Matches are found in the folded copy while every kept byte is copied from the original, so
    // unmatched text keeps its case: "ab" found in "xAB" at 1 replaces "AB".
    const std::string lowered = GbkAsciiLower(text);
    for (size_t pos = GbkFind(lowered, wanted); pos != kGbkNotFound; pos = GbkFind(lowered, wanted, done)) {
        result.append(text, done, pos - done);
        result += to;
        done = pos + from.size();
    }
    result.append(text, done, std::string::npos);
    text = std::move(result);
}
