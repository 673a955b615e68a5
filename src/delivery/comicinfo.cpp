// SPDX-License-Identifier: GPL-3.0-or-later
// Writes ComicInfo.xml: a handful of elements, escaped by hand rather than through an XML library.
#include "delivery/comicinfo.h"

#include "text/codepage.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence at `at` and its code point; text from GbkToUtf8 is well-formed.
size_t DecodeAt(const std::string& text, size_t at, uint32_t& code)
{
    // Casting through unsigned char keeps bytes of 0x80 and above from sign-extending into huge
    // values.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    const uint32_t lead = byte(at);
    // The lead byte gives the length: 0xE4 falls between 0xE0 and 0xF0, so its sequence is 3
    // bytes.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut short by the end of the text is taken as a single byte.
    if (at + length > text.size())
        length = 1;
    // The mask keeps the lead byte's payload bits. For bytes E4 B8 AD: 0xE4 & 0x0F = 4, then
    // (4<<6)|0x38 = 0x138, then (0x138<<6)|0x2D = 0x4E2D.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        code = code << 6 | (byte(at + i) & 0x3F);
    return length;
}

// XML 1.0's Char production.
bool XmlCanHold(uint32_t code)
{
    // Tab, LF and CR are the only control characters allowed. Surrogates and 0xFFFE/0xFFFF are
    // excluded too.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string Escaped(const std::string& gbk)
{
    // Conversion happens before escaping, so the output is UTF-8, as the XML declaration states.
    const std::string text = codepage::GbkToUtf8(gbk);
    std::string out;
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = DecodeAt(text, at, code);
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The whole multi-byte sequence is appended unchanged; characters that fail the test
            // are dropped silently.
            if (XmlCanHold(code))
                out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

// Element does no escaping itself. Callers pass either Escaped text or decimal numbers, which need
// none.
void Element(std::string& out, const char* name, const std::string& value)
{
    out += "  <";
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += ">\n";
}

} // namespace

std::string ComicInfoXml(const ComicInfo& info)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    Element(out, "Title", Escaped(info.title));
    Element(out, "Series", Escaped(info.series));
    Element(out, "Number", std::to_string(info.number));
    Element(out, "Count", std::to_string(info.count));
    Element(out, "Web", Escaped(info.web));
    Element(out, "PageCount", std::to_string(info.pageSizes.size()));
    Element(out, "LanguageISO", "zh");
    out += "  <Pages>\n";
    // Image indices start at 0, matching the order of pageSizes and of the pictures in the
    // archive.
    for (size_t i = 0; i < info.pageSizes.size(); ++i)
        out += "    <Page Image=\"" + std::to_string(i) + "\" ImageSize=\"" + std::to_string(info.pageSizes[i]) + "\" />\n";
    out += "  </Pages>\n</ComicInfo>\n";
    return out;
}
