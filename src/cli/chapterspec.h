// The --chapters SPEC: "all", "new", or 1-based ranges counted from the newest chapter.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ChapterSpec {
    enum class Kind { All, New, Numbers };
    Kind kind = Kind::All;
    // Kind::Numbers: inclusive 1-based ranges, in the order given.
    std::vector<std::pair<int, int>> ranges;
};

// Parses "all", "new" or ranges such as "1" and "1-3,7" (blanks around the parts are fine).
// Nothing for any other text, with the reason in `error`.
std::optional<ChapterSpec> ParseChapterSpec(const std::string& text, std::string* error = nullptr);

// The 0-based list positions that the ranges of `spec` name in a list of `count` chapters,
// ascending, each once. Nothing when a number lies beyond the list, with the reason in `error`.
std::optional<std::vector<int>> SpecPositions(const ChapterSpec& spec, int count, std::string* error = nullptr);
