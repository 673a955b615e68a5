// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes what the reader parses from outside: ComicInfo.xml texts, archive entry names, the
// fields of the places file, and the name order.
#include "fuzzing.h"
#include "reading/archivepages.h"
#include "reading/chapterpages.h"
#include "reading/comicinfotext.h"
#include "reading/linefield.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

using fuzzing::Escaped;
using fuzzing::Fail;

bool WellFormedUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void CheckComicInfo(const std::string& xml)
{
    const ComicInfoText info = ReadComicInfoText(xml);
    // Shown in the title bar as UTF-8.
    if (!WellFormedUtf8(info.series) || !WellFormedUtf8(info.title))
        Fail("ComicInfo text is not UTF-8 for " + Escaped(xml));
}

void CheckField(const std::string& bytes, const std::string& field)
{
    const std::string escaped = EscapeField(bytes);
    if (escaped.find_first_of("\t\n\r") != std::string::npos)
        Fail("an escaped field holds a tab or line break: " + Escaped(bytes));
    const std::optional<std::string> back = UnescapeField(escaped);
    if (!back || *back != bytes)
        Fail("a field does not come back: " + Escaped(bytes));
    // Whatever the file holds: no crash, and what reads back escapes to itself once more.
    if (const std::optional<std::string> read = UnescapeField(field); read && UnescapeField(EscapeField(*read)) != read)
        Fail("a field read from the file does not round-trip: " + Escaped(field));
}

void CheckNames(const std::string& a, const std::string& b)
{
    // A strict order: never both ways, and a name never before itself.
    if (NameBefore(a, a) || NameBefore(b, b))
        Fail("a name comes before itself: " + Escaped(a));
    if (NameBefore(a, b) && NameBefore(b, a))
        Fail("two names come before each other: " + Escaped(a) + " / " + Escaped(b));
    // A name that stays inside the archive stays inside below a folder too.
    if (!a.empty() && !LeavesArchive(a) && LeavesArchive("x/" + a))
        Fail("a name leaves the archive only below a folder: " + Escaped(a));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string first = input.ConsumeRandomLengthString(64);
    const std::string second = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();
    CheckComicInfo(text);
    CheckField(text, first);
    CheckNames(first, second);
    return 0;
}
