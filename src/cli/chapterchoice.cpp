// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing and resolving the chapters --chapters names.
#include "cli/chapterchoice.h"

#include "text/trim.h"

#include <charconv>
#include <set>

namespace {

// Gives a number only when the whole text is a base-10 integer of at least 1 that fits an int: "",
// "0", "-2", "3a" and an overflowing "99999999999" all give nothing, because from_chars then
// fails, stops early, or the value is below 1.
std::optional<int> ChapterNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 1)
        return std::nullopt;
    return value;
}

std::optional<ChapterChoice> Fail(std::string* error, const std::string& why)
{
    // The error pointer may be null, and the reason is then dropped.
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<ChapterChoice> ParseChapterChoice(const std::string& text, std::string* error)
{
    // "all" and "new" must be the whole trimmed text, so "all,3" goes on to number parsing and
    // fails there.
    const std::string choice = Trim(text);
    if (choice == "all")
        return ChapterChoice{ChapterChoice::Kind::All, {}};
    if (choice == "new")
        return ChapterChoice{ChapterChoice::Kind::New, {}};
    ChapterChoice result{ChapterChoice::Kind::Numbers, {}};
    size_t begin = 0;
    // Each pass takes the text up to the next comma. For example, "1-3, 7" gives the range (1,3),
    // then 7 as (7,7). A trailing comma leaves an empty part, which is rejected.
    for (;;) {
        const size_t comma = choice.find(',', begin);
        const std::string part = Trim(choice.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        const size_t dash = part.find('-');
        // Only the first dash splits a part: in "1-2-3" the second half is "2-3", which
        // ChapterNumber rejects.
        const auto first = ChapterNumber(Trim(part.substr(0, dash)));
        const auto last = dash == std::string::npos ? first : ChapterNumber(Trim(part.substr(dash + 1)));
        if (!first || !last)
            return Fail(error, "\"" + part + "\" is not a chapter number or range (all, new, 1, 1-3,7)");
        if (*last < *first)
            return Fail(error, "the range \"" + part + "\" runs backwards");
        result.ranges.emplace_back(*first, *last);
        if (comma == std::string::npos)
            return result;
        begin = comma + 1;
    }
}

std::optional<std::vector<int>> ChoicePositions(const ChapterChoice& choice, int count, std::string* error)
{
    // The set sorts and merges overlaps: the ranges (2,4) and (1,3) with count 5 give 0,1,2,3.
    std::set<int> positions;
    for (const auto& [first, last] : choice.ranges) {
        // Only the upper end needs a check, since parsing keeps 1 <= first <= last. All and New
        // carry no ranges and so give an empty list.
        if (last > count) {
            if (error)
                *error = "chapter " + std::to_string(last) + " is not listed: the comic has " + std::to_string(count) +
                         " chapter" + (count == 1 ? "" : "s");
            return std::nullopt;
        }
        for (int number = first; number <= last; ++number)
            positions.insert(number - 1);
    }
    return std::vector<int>(positions.begin(), positions.end());
}
