// Stored patterns by name: the enciphered table generated at build time from the plain files.
#pragma once

#include <string>
#include <string_view>

// The stored (hex, enciphered) text of a pattern; throws PatternError naming an unknown pattern.
const std::string& StoredPattern(std::string_view name);

// Deciphers the stored pattern with the key text, every time it is called.
// Throws PatternError for an unknown name or a stored text that is not hex.
std::string LoadPatternText(std::string_view name, const std::string& keyText);
