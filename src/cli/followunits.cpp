// SPDX-License-Identifier: GPL-3.0-or-later
// Filling in the follow units.
#include "cli/followunits.h"

#include <charconv>

namespace {

void Fill(std::string& text, const std::string& key, const std::string& value)
{
    // The search resumes after the inserted value. Every occurrence is replaced, and a value that
    // contains the key itself is not filled again.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// One word of an ExecStart line: specifiers ("%") and variables ("$") doubled, so that a path keeps
// them; quoted when blanks, quotes, backslashes or ";" would split or change it.
std::string UnitWord(const std::string& word)
{
    // An empty word is quoted too, so it stays a separate argument "".
    const bool quote = word.empty() || word.find_first_of(" \t\"'\\;") != std::string::npos;
    std::string out = quote ? "\"" : "";
    for (const char c : word) {
        if (quote && (c == '"' || c == '\\'))
            out += '\\';
        // Doubled whether or not the word is quoted: "50%" becomes "50%%".
        if (c == '%' || c == '$')
            out += c;
        out += c;
    }
    return quote ? out + "\"" : out;
}

} // namespace

std::optional<std::string> CalendarFor(const std::string& every)
{
    int count = 0;
    const char* end = every.data() + every.size();
    // from_chars reads the leading digits and `unit` points past them. For "6h", count is 6 and
    // the suffix is "h". Text without leading digits, such as "h" or "-1min", gives an error.
    const auto [unit, error] = std::from_chars(every.data(), end, count);
    if (error != std::errc() || count < 1)
        return std::nullopt;
    const std::string suffix(unit, end);
    // count < 60 rejects "60min"; an hour is asked for as "1h".
    if (suffix == "min" && count < 60 && 60 % count == 0)
        return "*:0/" + std::to_string(count);
    if (suffix == "h" && count < 24 && 24 % count == 0)
        return "0/" + std::to_string(count) + ":00";
    // "24h" and "1d" both map to "daily".
    if ((suffix == "h" && count == 24) || (suffix == "d" && count == 1))
        return "daily";
    return std::nullopt;
}

std::string FollowService(const std::vector<std::string>& words)
{
    std::string command;
    for (const std::string& word : words)
        command += (command.empty() ? "" : " ") + UnitWord(word);
    std::string text = FollowServiceTemplate();
    Fill(text, "@INKREEL_FOLLOW_COMMAND@", command);
    return text;
}

std::string FollowTimer(const std::string& every, const std::string& calendar)
{
    std::string text = FollowTimerTemplate();
    Fill(text, "@INKREEL_FOLLOW_EVERY@", every);
    Fill(text, "@INKREEL_FOLLOW_CALENDAR@", calendar);
    return text;
}
