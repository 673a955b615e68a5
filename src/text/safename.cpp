// SPDX-License-Identifier: GPL-3.0-or-later
// Names that stay inside their folder and fit the file system.
#include "text/safename.h"

#include "text/asciicase.h"
#include "text/codepage.h"
#include "text/gbksearch.h"
#include "text/trim.h"

#include <algorithm>
#include <vector>

namespace {

bool IsControl(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

std::string ControlCharacters()
{
    std::string controls;
    for (int c = 0; c < 32; ++c)
        controls += static_cast<char>(c);
    return controls + '\x7F';
}

} // namespace

std::string SafeName(std::string_view text)
{
    static const std::string bad = "?\\/:*<>|\"" + ControlCharacters();
    return GbkReplaceChars(text, bad, '_');
}

std::string SafeComponent(std::string_view text, size_t reserve)
{
    // Trimmed before the control characters go, so blanks and line breaks at the ends vanish.
    std::string name = SafeName(Trim(std::string(text)));
    if (name.empty() || name == "." || name == "..")
        name = std::string(name.size() + 1, '_');
    return CutName(name, kNameMax - std::min(reserve, kNameMax - 1));
}

size_t WrittenNameSize(std::string_view text)
{
    return codepage::GbkToUtf8(std::string(text)).size();
}

std::string CutName(std::string_view text, size_t limit)
{
    if (WrittenNameSize(text) <= limit)
        return std::string(text);
    // A character's written size depends on the converter (a pair it cannot map becomes two
    // replacement characters), so starts of the text are measured whole, by halving.
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); i += GbkCharWidth(text, i))
        ends.push_back(i + GbkCharWidth(text, i));
    size_t taken = 0, most = ends.size();
    while (taken < most) {
        const size_t middle = (taken + most + 1) / 2;
        if (WrittenNameSize(text.substr(0, ends[middle - 1])) <= limit)
            taken = middle;
        else
            most = middle - 1;
    }
    return std::string(text.substr(0, taken == 0 ? 0 : ends[taken - 1]));
}

std::string WithoutControlCharacters(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); i += GbkCharWidth(text, i)) {
        const size_t width = GbkCharWidth(text, i);
        if (width == 1 && IsControl(text[i]))
            continue;
        result.append(text, i, width);
    }
    return result;
}
