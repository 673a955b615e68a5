// SPDX-License-Identifier: GPL-3.0-or-later
// Dates that pages write with a two-digit year, completed with the century.
#pragma once

#include <string>

// "09-03-15" gives "2009-03-15"; a date that does not start with a two-digit year (a four-digit
// year, a word) is returned as it is, so later dates are not spoilt.
std::string FullYear(const std::string& date);
