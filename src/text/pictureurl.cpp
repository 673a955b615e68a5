// SPDX-License-Identifier: GPL-3.0-or-later
// NumberedPictureUrl: the numbering schemes of the site that computes its picture names.
#include "text/pictureurl.h"

#include <cstdlib>
#include <vector>

#include "text/split.h"

namespace {

std::string serverEntry(std::string_view serverText, int serverNumber, std::string_view base)
{
    // An absolute base or a server number below 1 gets no server prefix.
    if (base.find("ttp://") != std::string_view::npos || serverNumber < 1)
        return {};
    std::vector<std::string> servers = SplitText(serverText, "|");
    // serverNumber is 1-based: with "a|b", 2 gives "b" and 3 gives "".
    if (servers.size() < static_cast<size_t>(serverNumber))
        return {};
    return servers[serverNumber - 1];
}

long long computedNumber(long long number, int multiplier, int type)
{
    // The multiplier counts only for types above 10; other types keep their built-in factor even
    // with one.
    if (multiplier > 0 && type > 10)
        return number * multiplier;
    switch (type) {
    // Type 3 writes the number below the picture's; NumberedPictureUrl also writes the one above.
    case 3: return number - 1;
    case 5: return number * 28527;
    case 6: return number * 19527;
    case 7: return number * 18627;
    case 8: return number * 18537;
    case 9: return number * 18528;
    case 10: return number * 18828;
    // Types 1, 4, and those above 10 without a positive multiplier use 18527.
    default: return number * 18527;
    }
}

// Decimal text of value with at least `digits` digits (leading zeros); longer numbers are not cut.
std::string padded(long long value, int digits)
{
    // The sign goes before the zeros: padded(-5, 3) gives "-005".
    std::string text = std::to_string(std::llabs(value));
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

} // namespace

std::string NumberedPictureUrl(std::string_view serverText, int width, int number,
                               std::string_view base, int serverNumber, int multiplier, int type)
{
    const int digits = width + 1;
    const std::string numberText = padded(number, digits);
    // Type 2 has no computed part, so the name is just the padded number.
    const std::string computedText =
        type == 2 ? std::string() : padded(computedNumber(number, multiplier, type), digits);

    std::string result = serverEntry(serverText, serverNumber, base);
    result += base;
    // Type 3, width 2, number 7 gives base + "008" + "006" + "007" + ".jpg"; type 1, width 1,
    // number 2 gives base + "37054" + "02" + ".jpg".
    if (type == 3)
        result += padded(static_cast<long long>(number) + 1, digits);
    result += computedText;
    result += numberText;
    result += ".jpg";
    return result;
}
