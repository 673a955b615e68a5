// SPDX-License-Identifier: GPL-3.0-or-later
// The text a page writes between a marker and the character that closes it.
#pragma once

#include <string>
#include <string_view>

// The text that follows the first `marker` up to the first `closing` character after it, when
// that character lies among the `within` bytes that follow the marker; "" when the marker is
// missing or the closing character is farther or absent. Steps over whole GBK characters, so
// the second byte of one is never taken for `closing`. Never fails.
std::string TextAfterMarker(std::string_view text, std::string_view marker, char closing, size_t within);
