// SPDX-License-Identifier: GPL-3.0-or-later
// NameBefore: the order of pages and chapters, numbers by value so that "2" comes before "10".
#include "reading/chapterpages.h"

#include <string_view>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits starting at `at`, and where it ends.
std::string_view DigitRun(std::string_view text, size_t at)
{
    size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return text.substr(at, end - at);
}

// -1, 0 or 1 as the value of `a` is below, equal to or above that of `b`, at any length.
int CompareValues(std::string_view a, std::string_view b)
{
    const auto significant = [](std::string_view run) {
        const size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The comparison with numbers by value; 0 for names that differ only in leading zeros.
int CompareByValue(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view runA = DigitRun(a, i), runB = DigitRun(b, j);
            if (const int c = CompareValues(runA, runB); c != 0)
                return c;
            i += runA.size();
            j += runB.size();
            continue;
        }
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace

bool NameBefore(const std::string& a, const std::string& b)
{
    const int c = CompareByValue(a, b);
    // Names equal by value ("01", "1") still get an order, so that sorting is total and stable.
    return c != 0 ? c < 0 : a < b;
}
