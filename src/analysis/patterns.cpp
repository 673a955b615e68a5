// SPDX-License-Identifier: GPL-3.0-or-later
// Stored patterns by name over the generated table; deciphered at every use.
#include "analysis/patterns.h"

#include <map>

#include "analysis/patterntable.h"
#include "crypto/DES.h"
#include "text/errors.h"

namespace {

using PatternIndex = std::map<std::string, std::string, std::less<>>;

// Uses emplace, which never overwrites, so the first text stored under a name wins and any later
// duplicate, from the same span or a later call, is silently dropped.
void AddTo(PatternIndex& index, std::span<const StoredPatternEntry> entries)
{
    for (const StoredPatternEntry& entry : entries)
        index.emplace(entry.name, entry.stored);
}

PatternIndex& Index()
{
    // Built once, on the first call, from the generated table, so the program's own patterns are
    // always in place before any AddStoredPatterns entries and a sample cannot replace a program
    // pattern of the same name.
    static PatternIndex index = [] {
        PatternIndex built;
        AddTo(built, StoredPatternTable());
        return built;
    }();
    return index;
}

} // namespace

void AddStoredPatterns(std::span<const StoredPatternEntry> entries)
{
    AddTo(Index(), entries);
}

const std::string& StoredPattern(std::string_view name)
{
    const PatternIndex& index = Index();
    // The transparent std::less<> comparator lets find take the string_view without building a
    // std::string key.
    const auto found = index.find(name);
    if (found == index.end())
        throw PatternError("Unknown pattern \"" + std::string(name) + "\"");
    return found->second;
}

std::string LoadPatternText(std::string_view name, const std::string& keyText)
{
    // Nothing is cached: each call deciphers again with the key text it is given, so a different
    // key takes effect at once.
    return DecipherHexText(StoredPattern(name), keyText);
}
