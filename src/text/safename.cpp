// Names that stay inside their folder and fit the file system.
#include "text/safename.h"

#include "text/asciicase.h"
#include "text/gbksearch.h"
#include "text/trim.h"

#include <algorithm>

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

std::string CutName(std::string_view text, size_t limit)
{
    size_t utf8Size = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t width = GbkCharWidth(text, i);
        // A two-byte GBK character is at most three bytes of UTF-8; a stray high byte becomes a
        // three-byte replacement character.
        const size_t size = (width == 2 || static_cast<unsigned char>(text[i]) >= 0x80) ? 3 : 1;
        if (utf8Size + size > limit)
            break;
        utf8Size += size;
        i += width;
    }
    return std::string(text.substr(0, i));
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
