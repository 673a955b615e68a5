// SPDX-License-Identifier: GPL-3.0-or-later
// Dates that pages write with a two-digit year, completed with the century.
#include "text/fullyear.h"

namespace {

bool DigitAt(const std::string& text, size_t i)
{
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

} // namespace

std::string FullYear(const std::string& date)
{
    const bool twoDigitYear = DigitAt(date, 0) && DigitAt(date, 1) && !DigitAt(date, 2);
    return twoDigitYear ? "20" + date : date;
}
