// SPDX-License-Identifier: GPL-3.0-or-later
// A reader for two elements of ComicInfo.xml; archives come from anywhere, so it gives up on
// anything unexpected rather than guess, and never reads past the text it is given.
#include "reading/comicinfotext.h"

#include "text/codepage.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// These are the white space characters XML allows between markup, used for trimming and inside end
// tags.
constexpr std::string_view kSpace = " \t\r\n";

bool XmlCanHold(uint32_t code)
{
    // This admits tab, LF, CR and the ranges XML text may hold. It excludes NUL, other controls,
    // surrogates, U+FFFE, U+FFFF and anything above U+10FFFF.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void AppendUtf8(std::string& out, uint32_t code)
{
    // XmlCanHold has already limited code to U+10FFFF. For example, U+00E9 becomes 0xC3 0xA9: 0xE9
    // >> 6 is 3 and 0xE9 & 0x3F is 0x29.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Appends the character of one reference ("amp", "#38", "#x26"); false when it names none.
bool AppendReference(std::string& out, std::string_view name)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kEntities) {
        if (name == entity) {
            out += character;
            return true;
        }
    }
    // Any other named entity is refused, since no DTD is read.
    if (name.size() < 2 || name[0] != '#')
        return false;
    // Only a lowercase "x" marks hexadecimal. from_chars takes hex digits in either case.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // The digits must be non-empty and fully consumed. A value overflowing uint32_t makes
    // from_chars report an error, so "#99999999999" fails as well.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !XmlCanHold(code))
        return false;
    AppendUtf8(out, code);
    return true;
}

// Character data with its references replaced; nullopt when a reference is broken.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t amp = text.find('&', at);
        // When no "&" is left, amp is npos and substr takes the rest of the text.
        out.append(text.substr(at, amp - at));
        if (amp == std::string_view::npos)
            break;
        const size_t semicolon = text.find(';', amp);
        // A reference runs to the next ";". "&amp;" yields "amp", while a bare "&" with no ";"
        // after it makes the whole text fail.
        if (semicolon == std::string_view::npos || !AppendReference(out, text.substr(amp + 1, semicolon - amp - 1)))
            return std::nullopt;
        at = semicolon + 1;
    }
    return out;
}

// Where the construct opening at `at` ("<!--", "<![CDATA[", "<?", "<!", a tag) ends, past its
// closing mark; npos when it is cut off.
size_t PastMarkup(std::string_view xml, size_t at)
{
    const auto past = [&](std::string_view close) {
        const size_t found = xml.find(close, at);
        return found == std::string_view::npos ? found : found + close.size();
    };
    // The order matters: "<![CDATA[" and "<!--" must be tried before the plain ">" case. Otherwise
    // a "]]" or "--" holding ">" would end early.
    if (xml.substr(at).starts_with("<!--"))
        return past("-->");
    if (xml.substr(at).starts_with("<![CDATA["))
        return past("]]>");
    if (xml.substr(at).starts_with("<?"))
        return past("?>");
    return past(">");
}

bool IsEndTag(std::string_view xml, size_t at, std::string_view name)
{
    const std::string_view rest = xml.substr(at);
    // After the name, only white space may come before ">". So "</Title >" ends the element, but
    // "</TitleX>" does not.
    if (!rest.starts_with("</") || !rest.substr(2).starts_with(name))
        return false;
    const size_t close = rest.find_first_not_of(kSpace, 2 + name.size());
    return close != std::string_view::npos && rest[close] == '>';
}

// The content of the element whose start tag ends just before `at`, up to its end tag.
std::optional<std::string> Content(std::string_view xml, size_t at, std::string_view name)
{
    std::string out;
    for (;;) {
        // Running out of text before the end tag makes the field cut off.
        const size_t open = xml.find('<', at);
        if (open == std::string_view::npos)
            return std::nullopt;
        // Text between markup is unescaped piece by piece, but CDATA below is appended as it
        // stands.
        const std::optional<std::string> text = Unescaped(xml.substr(at, open - at));
        if (!text)
            return std::nullopt;
        out += *text;
        if (IsEndTag(xml, open, name))
            return out;
        const std::string_view rest = xml.substr(open);
        const bool cdata = rest.starts_with("<![CDATA[");
        // Only comments and CDATA may sit inside the field. A processing instruction or a child
        // element fails it.
        if (!cdata && !rest.starts_with("<!--"))
            return std::nullopt; // an element inside: not a plain text field
        at = PastMarkup(xml, open);
        if (at == std::string_view::npos)
            return std::nullopt;
        if (cdata)
            out.append(rest.substr(9, at - open - 12));
    }
}

std::string ElementText(std::string_view xml, std::string_view name)
{
    // Each construct is skipped whole, so a "<Title>" written inside a comment or CDATA is never
    // taken as a tag.
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
        const size_t end = PastMarkup(xml, at);
        if (end == std::string_view::npos)
            return "";
        // This strips the "<" and ">": "<Title lang='x'>" at 0 gives "Title lang='x'".
        const std::string_view tag = xml.substr(at + 1, end - at - 2);
        const size_t nameEnd = tag.find_first_of(" \t\r\n/");
        // The name must match exactly, so "SeriesGroup" or an end tag "/Series" is skipped.
        if (tag.substr(0, nameEnd) != name) {
            at = end;
            continue;
        }
        if (tag.ends_with('/'))
            return ""; // <Title/>
        std::optional<std::string> text = Content(xml, end, name);
        // Only the first matching element is used. If its content fails, the field is "" and no
        // later element is tried.
        if (!text || !codepage::IsValidUtf8(*text))
            return "";
        const size_t first = text->find_first_not_of(kSpace);
        if (first == std::string::npos)
            return "";
        // Trims XML white space at both ends. "  Vol 1 \n" becomes "Vol 1".
        return text->substr(first, text->find_last_not_of(kSpace) - first + 1);
    }
    return "";
}

} // namespace

ComicInfoText ReadComicInfoText(std::string_view xml)
{
    // Each field is found by its own scan from the start, so their order in the document does not
    // matter.
    return {ElementText(xml, "Series"), ElementText(xml, "Title")};
}
