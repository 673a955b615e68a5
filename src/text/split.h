// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a text at a separator the way the site scrapers expect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits text at every occurrence of separator (case-sensitive) and returns the pieces in order.
// Only the first character of the separator is dropped after each piece, so with a longer
// separator every piece after the first begins with its remaining characters ("a<tdb" at "<td"
// gives "a", "tdb"). Always at least one piece; an empty separator gives the whole text. Never fails.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);
