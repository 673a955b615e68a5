// Fuzzes every text helper with fuzzed texts and numbers; only the conversion errors the hex
// decoders raise by design are expected.
#include "fuzzing.h"
#include "platform/errors.h"
#include "text/asciicase.h"
#include "text/replace.h"
#include "text/texthelpers.h"
#include "text/trim.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

using fuzzing::Fail;

void CheckSplit(const std::string& text, const std::string& separator)
{
    const std::vector<std::string> pieces = SplitText(text, separator);
    if (pieces.empty())
        Fail("SplitText gave no piece");
    if (separator.empty())
        return;
    // Only the separator's first character goes, so joining with it gives the text back.
    std::string joined = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
        joined += separator[0] + pieces[i];
    if (joined != text)
        Fail("SplitText pieces do not join back to the text");
}

void CheckHex(const std::string& text)
{
    try {
        if (HexToInt(text) < 0)
            Fail("HexToInt gave a negative value");
    } catch (const ConversionError&) {
    }
    try {
        const std::string bytes = HexPairsToText(text);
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
    if (found != (!from.empty() && text.find(from) != std::string::npos))
        Fail("ReplaceFirst's answer does not say whether the text holds the searched text");
    std::string all = text;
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
    if (encoded.size() < text.size() || encoded.size() > 3 * text.size())
        Fail("UrlEncode gave an impossible length");
    for (char c : encoded) {
        if (!IsAsciiLetterOrDigit(c) && c != '+' && c != '%')
            Fail("UrlEncode left a character unescaped");
    }
    if (UnshiftText(text).size() > text.size())
        Fail("UnshiftText gave more characters than it was given");
    if (Trim(text).size() > text.size())
        Fail("Trim made a text longer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    CheckEncoders(text);
    NumberedPictureUrl(first, width, number, second, serverNumber, multiplier, type);
    return 0;
}
