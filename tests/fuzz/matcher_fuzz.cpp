// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the matcher with the sites' stored patterns over fuzzed pages. An input is a pattern
// name (with "/i" after it for case-insensitive matching), a line break and the page; a name
// that is no pattern picks one, and the case setting, by its bytes.
#include "analysis/patterns.h"
#include "analysis/patterntable.h"
#include "fuzzing.h"
#include "platform/matcher.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using fuzzing::Fail;

// Every stored pattern, deciphered and compiled once, in both case settings.
struct Patterns {
    std::vector<std::string> names;
    std::map<std::string, size_t> index;
    std::vector<Matcher> plain, caseless;

    Patterns()
    {
        for (const StoredPatternEntry& entry : StoredPatternTable()) {
            const std::string text = LoadPatternText(entry.name, INKREEL_KEY_TEXT);
            index.emplace(entry.name, names.size());
            names.push_back(entry.name);
            plain.emplace_back().setExpression(text, entry.name);
            caseless.emplace_back().setCaseInsensitive(true);
            caseless.back().setExpression(text, entry.name);
        }
        if (names.empty())
            Fail("the pattern table is empty");
    }
};

void CheckGroups(const Matcher& matcher)
{
    const int highest = matcher.subExprMatchCount();
    if (highest < 0 || highest > 14)
        Fail("subExprMatchCount out of 0..14 after a match");
    if (matcher.input().find(matcher.match(0)) == std::string::npos)
        Fail("the whole match is not part of the input");
    for (int n = highest + 1; n <= 15; ++n) {
        if (!matcher.match(n).empty())
            Fail("group " + std::to_string(n) + " has text above the highest group that took part");
    }
    if (!matcher.match(-1).empty())
        Fail("group -1 has text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Patterns patterns;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = bytes.find('\n');
    std::string name = bytes.substr(0, lineEnd == std::string::npos ? 0 : lineEnd);
    const std::string page = lineEnd == std::string::npos ? bytes : bytes.substr(lineEnd + 1);

    bool caseless = name.ends_with("/i");
    if (caseless)
        name.resize(name.size() - 2);
    size_t which;
    if (const auto found = patterns.index.find(name); found != patterns.index.end()) {
        which = found->second;
    } else {
        const size_t sum = std::accumulate(name.begin(), name.end(), size_t{0},
                                           [](size_t total, char c) { return total + static_cast<unsigned char>(c); });
        which = sum % patterns.names.size();
        caseless = caseless || (sum / patterns.names.size()) % 2 == 1;
    }
    Matcher& matcher = (caseless ? patterns.caseless : patterns.plain)[which];

    matcher.setInput(page);
    if (matcher.input() != page.substr(0, page.find('\0')))
        Fail("the input is not the page up to its first NUL");
    // Every match starts further on than the one before, so there are at most length + 1.
    size_t matches = 0;
    for (bool found = matcher.exec(); found; found = matcher.execNext()) {
        CheckGroups(matcher);
        if (++matches > matcher.input().size() + 1)
            Fail("execNext does not move on with pattern " + patterns.names[which]);
    }
    return 0;
}
