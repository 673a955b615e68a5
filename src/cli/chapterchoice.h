// SPDX-License-Identifier: GPL-3.0-or-later
// Which chapters --chapters names: "all", "new", or 1-based ranges counted from the newest chapter.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ChapterChoice {
    enum class Kind { All, New, Numbers };
    Kind kind = Kind::All;
    // Kind::Numbers: inclusive 1-based ranges, in the order given.
    std::vector<std::pair<int, int>> ranges;
};

// Parses "all", "new" or ranges such as "1" and "1-3,7" (blanks around the parts are fine).
// Nothing for any other text, with the reason in `error`.
std::optional<ChapterChoice> ParseChapterChoice(const std::string& text, std::string* error = nullptr);

// The 0-based list positions that the ranges of `choice` name in a list of `count` chapters,
// ascending, each once. Nothing when a number lies beyond the list, with the reason in `error`.
std::optional<std::vector<int>> ChoicePositions(const ChapterChoice& choice, int count, std::string* error = nullptr);
