// SPDX-License-Identifier: GPL-3.0-or-later
// Base64 decoding (RFC 4648 alphabet) of whole texts and of "="-separated chunks.
#pragma once

#include <string>
#include <string_view>

// Standard Base64 decoding, padding optional: up to two final "=" are dropped, a final incomplete
// byte is dropped, and a length with remainder 1 mod 4 loses its last character. Characters
// outside the alphabet give no meaningful bytes (they count as zero bits). Never fails.
std::string Base64ToText(std::string_view text);

// Splits text at every "=", decodes each piece with Base64ToText and joins the results. Never fails.
std::string Base64ChunksToText(std::string_view text);
