// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the code-page steps with arbitrary bytes taken as UTF-8, GBK and UTF-16LE.
#include "fuzzing.h"
#include "text/codepage.h"

#include <cstddef>
#include <cstdint>

using namespace codepage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string ansi = Utf8ToAnsi(text);
    if (!ansi.empty() && !IsValidUtf8(text))
        fuzzing::Fail("Utf8ToAnsi converted text that is not UTF-8");

    std::string stepped = text;
    Utf8Step(stepped);
    if (stepped != (ansi.empty() ? text : ansi))
        fuzzing::Fail("Utf8Step differs from Utf8ToAnsi");
    std::string plain = text;
    PlainUtf8Conversion(plain);
    if (plain != ansi)
        fuzzing::Fail("PlainUtf8Conversion differs from Utf8ToAnsi");

    // Whatever the bytes, the edges get well-formed UTF-8; GBK that converts without a stand-in
    // comes back unchanged.
    const std::string utf8 = GbkToUtf8(text);
    if (!IsValidUtf8(utf8))
        fuzzing::Fail("GbkToUtf8 gave text that is not UTF-8");
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos && Utf8ToGbk(utf8) != text)
        fuzzing::Fail("GBK \"" + fuzzing::Escaped(text) + "\" does not survive the way to UTF-8 and back");

    Utf8ToGbk(text);
    Utf16LeToGbk(text);
    return 0;
}
