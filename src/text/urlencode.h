// SPDX-License-Identifier: GPL-3.0-or-later
// Query encoding for the sites that take a search text in the address.
#pragma once

#include <string>
#include <string_view>

// Keeps ASCII letters and digits, turns a space into "+", and writes every other byte as "%"
// plus two upper-case hex digits (each byte of a GBK character separately). Never fails.
std::string UrlEncode(std::string_view text);
