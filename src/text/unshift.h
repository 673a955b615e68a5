// SPDX-License-Identifier: GPL-3.0-or-later
// Undoing the position shift one site applies to the characters of its picture paths.
#pragma once

#include <string>
#include <string_view>

// Replaces every "\\" by "\", then lowers each character by the number of characters output
// before it (modulo 256). A "#" is dropped and leaves the next character unshifted; so does a
// character that comes out as "#" after the shift. Never fails.
std::string UnshiftText(std::string_view text);
