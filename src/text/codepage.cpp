// SPDX-License-Identifier: GPL-3.0-or-later
// Code-page conversions between GBK and UTF-8 / UTF-16LE on glibc iconv.
#include "text/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include "text/errors.h"

namespace codepage {
namespace {

// glibc's CP936 is its GBK table, which also maps 0x80 to the euro sign as Windows does.
constexpr const char* kGbk = "CP936";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16Le = "UTF-16LE";

// Owns one iconv conversion descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == invalid())
            throw InkreelError(std::string("Code page conversion from ") + from + " to " + to + " is not available");
    }
    ~Iconv()
    {
        if (m_cd != invalid())
            iconv_close(m_cd);
    }
    Iconv(Iconv&& other) noexcept : m_cd(std::exchange(other.m_cd, invalid())) {}
    Iconv& operator=(Iconv&& other) noexcept
    {
        std::swap(m_cd, other.m_cd);
        return *this;
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of `input`. Where iconv stops on a sequence it cannot read or write,
    // `onError(position)` appends a stand-in to the output and returns how many input bytes to
    // skip (0 ends the conversion).
    std::string convert(const std::string& input,
                        const std::function<size_t(size_t position, std::string& output)>& onError) const
    {
        std::string output;
        output.reserve(input.size() * 3 / 2 + 16);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[16384];
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            output.append(buffer, out - buffer);
            if (rc != static_cast<size_t>(-1) || error == E2BIG)
                continue;
            const size_t skip = std::min(onError(input.size() - inLeft, output), inLeft);
            if (skip == 0)
                break;
            in += skip;
            inLeft -= skip;
        }
        // Flush any shift state (none for these code pages, but cheap and correct).
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, out - buffer);
        return output;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

// Length of the well-formed UTF-8 sequence at `text[pos]`, 0 when it is not one
// (overlong forms, surrogates, values above U+10FFFF and truncated sequences included).
size_t Utf8SequenceLength(const std::string& text, size_t pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    auto trail = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return trail(pos + 1) ? 2 : 0;
    if (lead < 0xF0) {
        if (!trail(pos + 1) || !trail(pos + 2))
            return 0;
        const unsigned char second = byte(pos + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0))
            return 0;
        return 3;
    }
    if (lead < 0xF5) {
        if (!trail(pos + 1) || !trail(pos + 2) || !trail(pos + 3))
            return 0;
        const unsigned char second = byte(pos + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// True when the text is well-formed UTF-8 made only of sequences no longer than maxLength.
bool IsUtf8Within(const std::string& text, size_t maxLength)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8SequenceLength(text, pos);
        if (length == 0 || length > maxLength)
            return false;
        pos += length;
    }
    return true;
}

// UTF-8 to GBK with "?" for every character GBK lacks and every byte that is not UTF-8.
std::string Utf8ToGbkLenient(const std::string& utf8)
{
    Iconv cd(kGbk, kUtf8);
    return cd.convert(utf8, [&](size_t pos, std::string& out) {
        out += '?';
        const size_t length = Utf8SequenceLength(utf8, pos);
        return length == 0 ? size_t{1} : length;
    });
}

} // namespace

std::string Utf8ToAnsi(const std::string& utf8)
{
    if (!IsUtf8Within(utf8, 4))
        return "";
    return Utf8ToGbkLenient(utf8);
}

void Utf8Step(std::string& body)
{
    std::string converted = Utf8ToAnsi(body);
    if (!converted.empty())
        body = std::move(converted);
}

void PlainUtf8Conversion(std::string& body)
{
    body = Utf8ToAnsi(body);
}

std::string GbkToUtf8(const std::string& gbk)
{
    Iconv cd(kUtf8, kGbk);
    return cd.convert(gbk, [](size_t, std::string& out) {
        out += "\xEF\xBF\xBD";
        return size_t{1};
    });
}

std::string Utf8ToGbk(const std::string& utf8)
{
    return Utf8ToGbkLenient(utf8);
}

bool IsValidUtf8(const std::string& text)
{
    return IsUtf8Within(text, 4);
}

std::string Utf16LeToGbk(const std::string& utf16le)
{
    Iconv cd(kGbk, kUtf16Le);
    return cd.convert(utf16le, [&](size_t pos, std::string& out) {
        auto unit = [&](size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(utf16le[at])) |
                   static_cast<unsigned>(static_cast<unsigned char>(utf16le[at + 1])) << 8;
        };
        if (pos + 1 >= utf16le.size())
            return size_t{0}; // a lone last byte is not a character: dropped
        out += '?';
        const bool pair = unit(pos) >= 0xD800 && unit(pos) < 0xDC00 && pos + 3 < utf16le.size() &&
                          unit(pos + 2) >= 0xDC00 && unit(pos + 2) < 0xE000;
        return size_t{pair ? 4u : 2u};
    });
}

} // namespace codepage
