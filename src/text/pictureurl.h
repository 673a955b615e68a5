// SPDX-License-Identifier: GPL-3.0-or-later
// Picture addresses computed from a numbering scheme instead of read from the page.
#pragma once

#include <string>
#include <string_view>

// Address of picture `number` (1-based): server entry + base + numbered file name + ".jpg".
// The server entry is piece `serverNumber` (1-based) of serverText split at "|", or "" when that
// piece does not exist or base is already absolute (contains "ttp://"). `type` picks the
// numbering scheme; for type > 10 a positive multiplier replaces the built-in factor.
// Numbers are zero-padded to width + 1 digits. Never fails.
std::string NumberedPictureUrl(std::string_view serverText, int width, int number,
                               std::string_view base, int serverNumber, int multiplier, int type);
