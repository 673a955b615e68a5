// SPDX-License-Identifier: GPL-3.0-or-later
// Stored patterns by name: the enciphered table generated at build time from the plain files.
#pragma once

#include "analysis/patterntable.h"

#include <span>
#include <string>
#include <string_view>

// Adds stored patterns to the program's own, as tests add their samples. Call it before the
// scrapers run; a name already stored keeps its first text.
void AddStoredPatterns(std::span<const StoredPatternEntry> entries);

// The stored (hex, enciphered) text of a pattern; throws PatternError naming an unknown pattern.
const std::string& StoredPattern(std::string_view name);

// Deciphers the stored pattern with the key text, every time it is called.
// Throws PatternError for an unknown name or a stored text that is not hex.
std::string LoadPatternText(std::string_view name, const std::string& keyText);
