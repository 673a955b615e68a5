// SPDX-License-Identifier: GPL-3.0-or-later
// Trim as the program means it: drop leading and trailing bytes with codes 32 or less.
#pragma once

#include <string>
#include <string_view>

std::string Trim(std::string_view text);
