// SPDX-License-Identifier: GPL-3.0-or-later
// UrlEncode: form-style percent encoding of a GBK byte text.
#include "text/urlencode.h"

#include "text/asciicase.h"
#include "text/hexdigit.h"

std::string UrlEncode(std::string_view text)
{
    std::string result;
    result.reserve(text.size() * 3);
    for (char c : text) {
        if (IsAsciiLetterOrDigit(c)) {
            result += c;
        } else if (c == ' ') {
            result += '+';
        } else {
            result += '%';
            AppendHexByte(result, static_cast<unsigned char>(c));
        }
    }
    return result;
}
