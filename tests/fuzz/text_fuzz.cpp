// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes every text helper with fuzzed texts and numbers; only the conversion errors the hex
// decoders raise by design are expected.
#include "fuzzing.h"
#include "text/errors.h"
#include "text/asciicase.h"
#include "text/codepage.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/safename.h"
#include "text/texthelpers.h"
#include "text/trim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

using fuzzing::Fail;

// SplitText must always give at least one piece. With an empty separator, that is all that can be
// checked.
void CheckSplit(const std::string& text, const std::string& separator)
{
    const std::vector<std::string> pieces = SplitText(text, separator);
    if (pieces.empty())
        Fail("SplitText gave no piece");
    if (separator.empty())
        return;
    // Only the separator's first character goes, so joining with it gives the text back.
    const std::string head = separator.substr(0, GbkCharWidth(separator, 0));
    std::string joined = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
        joined += head + pieces[i];
    if (joined != text)
        Fail("SplitText pieces do not join back to the text");
}

void CheckHex(const std::string& text)
{
    // Each decoder has its own try block, so a ConversionError from one still lets the others run.
    // Any other exception ends the run and keeps the input.
    try {
        if (HexToInt(text) < 0)
            Fail("HexToInt gave a negative value");
    } catch (const ConversionError&) {
    }
    try {
        const std::string bytes = HexPairsToText(text);
        // Only texts of four or more characters are held to one byte per pair. A five-character
        // text must give two bytes, since 5 / 2 = 2.
        if (text.size() >= 4 && bytes.size() != text.size() / 2)
            Fail("HexPairsToText did not give one byte per pair");
    } catch (const ConversionError&) {
    }
    try {
        Utf16HexToText(text);
    } catch (const ConversionError&) {
    }
}

void CheckReplace(const std::string& text, const std::string& from, const std::string& to)
{
    std::string first = text;
    const bool found = ReplaceFirst(first, from, to);
    // An empty search text never counts as found. Otherwise the answer must match GbkContains,
    // which only counts matches on whole characters.
    if (found != (!from.empty() && GbkContains(text, from)))
        Fail("ReplaceFirst's answer does not say whether the text holds the searched text");
    std::string all = text;
    // ReplaceAll and ReplaceAllIgnoringCase into another text are run only to catch crashes.
    // Replacing a text by itself must change nothing.
    ReplaceAll(all, from, to);
    std::string same = text;
    ReplaceAll(same, from, from);
    if (same != text)
        Fail("ReplaceAll by the same text changed the text");
    std::string folded = text;
    ReplaceAllIgnoringCase(folded, from, to);
}

void CheckCase(const std::string& text)
{
    // Lowering keeps the length and matches the input when case is ignored. Lowering a second time
    // must change nothing.
    const std::string lower = GbkAsciiLower(text);
    if (lower.size() != text.size() || !EqualsIgnoringAsciiCase(lower, text))
        Fail("GbkAsciiLower changed more than the case of ASCII letters");
    if (GbkAsciiLower(lower) != lower)
        Fail("GbkAsciiLower of a lowered text changed it again");
}

void CheckEncoders(const std::string& text)
{
    // Six bits a character: never more than three bytes for four characters.
    if (Base64ToText(text).size() > text.size() * 3 / 4)
        Fail("Base64ToText gave more bytes than its characters hold");
    if (Base64ChunksToText(text).size() > text.size() * 3 / 4)
        Fail("Base64ChunksToText gave more bytes than its characters hold");
    const std::string encoded = UrlEncode(text);
    // Each byte stays one character or grows to at most three, such as "%XX". So the length lies
    // between one and three times the input's.
    if (encoded.size() < text.size() || encoded.size() > 3 * text.size())
        Fail("UrlEncode gave an impossible length");
    for (char c : encoded) {
        if (!IsAsciiLetterOrDigit(c) && c != '+' && c != '%')
            Fail("UrlEncode left a character unescaped");
    }
    // UnshiftText and Trim are held only to not lengthening their text.
    if (UnshiftText(text).size() > text.size())
        Fail("UnshiftText gave more characters than it was given");
    if (Trim(text).size() > text.size())
        Fail("Trim made a text longer");
}

// A match starts and ends on character boundaries and holds the searched text.
bool OnBoundary(const std::string& text, size_t at)
{
    // The walk goes by whole characters from the start. An offset inside a two-byte character is
    // stepped over, so i equals at only on a boundary.
    size_t i = 0;
    while (i < at)
        i += GbkCharWidth(text, i);
    return i == at;
}

void CheckSearch(const std::string& text, const std::string& needle)
{
    // Each further search starts one whole character after the last match, so overlapping matches
    // are checked too.
    for (size_t at = GbkFind(text, needle); at != kGbkNotFound; at = GbkFind(text, needle, at + GbkCharWidth(text, at))) {
        if (text.compare(at, needle.size(), needle) != 0 || !OnBoundary(text, at) ||
            !OnBoundary(text, at + needle.size()))
            Fail("GbkFind found a place that is not the searched text on whole characters");
    }
    const size_t last = GbkFindLast(text, needle);
    if (last != kGbkNotFound && (!OnBoundary(text, last) || text.compare(last, needle.size(), needle) != 0))
        Fail("GbkFindLast found a place that is not the searched text on whole characters");
}

void CheckNames(const std::string& text)
{
    // Thirty bytes are kept free, so the UTF-8 form of the result must fit in 255 - 30 = 225
    // bytes. Without that argument, it must fit in 255.
    const std::string component = SafeComponent(text, 30);
    if (component.empty() || component == "." || component == "..")
        Fail("SafeComponent gave a name that is no file name");
    if (GbkFindFirstOf(component, std::string("/\0", 2)) != kGbkNotFound)
        Fail("SafeComponent left a separator or a NUL");
    // Measured as the name is written to disk: its UTF-8 form.
    if (codepage::GbkToUtf8(component).size() > 255 - 30)
        Fail("SafeComponent gave a name too long for its room");
    if (codepage::GbkToUtf8(SafeComponent(text)).size() > 255)
        Fail("SafeComponent gave a name longer than 255 bytes");
    for (const size_t limit : {size_t{0}, size_t{7}, size_t{255}}) {
        // Whatever the limit, including 0, the cut must be a start of the text that ends between
        // characters and fits the limit in UTF-8 bytes.
        const std::string cut = CutName(text, limit);
        if (codepage::GbkToUtf8(cut).size() > limit)
            Fail("CutName gave a name longer than its limit");
        if (text.compare(0, cut.size(), cut) != 0 || !OnBoundary(text, cut.size()))
            Fail("CutName did not cut a start of the text between characters");
    }
    for (char c : WithoutControlCharacters(text)) {
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            Fail("WithoutControlCharacters left a control character");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The values are taken in a fixed order, so one input always gives the same values. The two
    // short strings take at most 64 bytes each, and the text takes the rest.
    FuzzedDataProvider input(data, size);
    const std::string first = input.ConsumeRandomLengthString(64);
    const std::string second = input.ConsumeRandomLengthString(64);
    // Picture numbering: the width is a count of digits (a larger one only pads with zeros).
    const int width = input.ConsumeIntegralInRange(-2, 16);
    const int number = input.ConsumeIntegral<int>();
    const int serverNumber = input.ConsumeIntegral<int>();
    const int multiplier = input.ConsumeIntegral<int>();
    const int type = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckSplit(text, first);
    CheckHex(text);
    CheckHex(first);
    CheckReplace(text, first, second);
    CheckCase(text);
    CheckSearch(text, first);
    CheckNames(text);
    CheckEncoders(text);
    // NumberedPictureUrl is run only to catch crashes across any numbers.
    NumberedPictureUrl(first, width, number, second, serverNumber, multiplier, type);
    return 0;
}
