// SPDX-License-Identifier: GPL-3.0-or-later
// MD5 digest (RFC 1321) as lower-case hex, for the login cookie of one site.
#pragma once

#include <string>
#include <string_view>

// The digest of the text's bytes as they stand, 32 lower-case hex digits, first digest byte first.
// Never fails.
std::string Md5Hex(std::string_view text);
