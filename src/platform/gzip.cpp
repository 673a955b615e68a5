// SPDX-License-Identifier: GPL-3.0-or-later
// The gunzip attempt: a gzip member's header skipped by hand, its deflate data inflated raw by zlib.
#include "platform/gzip.h"

#include <zlib.h>

#include <cstdint>
#include <optional>

namespace {

constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr size_t kHeaderSize = 10;
constexpr size_t kBufferSize = 32768;

// Offset of the deflate data after the header and the optional fields its flags announce;
// nothing when the data end inside them.
std::optional<size_t> DeflateStart(const std::string& data)
{
    if (data.size() < kHeaderSize)
        return std::nullopt;
    const auto flags = static_cast<unsigned char>(data[3]);
    size_t pos = kHeaderSize;
    if (flags & kFlagExtra) {
        if (pos + 2 > data.size())
            return std::nullopt;
        const size_t length = static_cast<unsigned char>(data[pos]) | static_cast<unsigned char>(data[pos + 1]) << 8;
        pos += 2 + length;
    }
    for (unsigned char flag : {kFlagName, kFlagComment}) {
        if (!(flags & flag))
            continue;
        const size_t end = data.find('\0', pos < data.size() ? pos : data.size());
        if (end == std::string::npos)
            return std::nullopt;
        pos = end + 1;
    }
    if (flags & kFlagHeaderCrc)
        pos += 2;
    if (pos > data.size())
        return std::nullopt;
    return pos;
}

// Owns a raw-inflate stream.
class RawInflater {
public:
    RawInflater() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~RawInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // Inflates `input` up to the end of its deflate stream; nothing when the stream is broken, the
    // input ends before the stream does, or the output would pass `cap` bytes (0 or less: no cap;
    // `overCap` is set then).
    std::optional<std::string> inflateAll(const unsigned char* input, size_t size, std::int64_t cap, bool& overCap)
    {
        if (!m_ready)
            return std::nullopt;
        std::string output;
        unsigned char buffer[kBufferSize];
        m_stream.next_in = const_cast<unsigned char*>(input);
        m_stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            m_stream.next_out = buffer;
            m_stream.avail_out = sizeof buffer;
            const int rc = inflate(&m_stream, Z_NO_FLUSH);
            const size_t produced = sizeof buffer - m_stream.avail_out;
            if (cap > 0 && static_cast<std::int64_t>(output.size() + produced) > cap) {
                overCap = true;
                return std::nullopt;
            }
            output.append(reinterpret_cast<char*>(buffer), produced);
            if (rc == Z_STREAM_END)
                return output;
            if (rc != Z_OK)
                return std::nullopt; // data error, or input used up before the stream ended
        }
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

bool GunzipAttempt(std::string& body, std::int64_t cap, bool* overCap)
{
    bool stoppedAtCap = false;
    if (overCap)
        *overCap = false;
    // Decoded with two underscores appended: after a complete stream they are ignored, but a stream
    // that ends early sees them as input, and that decides whether it still decodes.
    const std::string data = body + "__";
    const std::optional<size_t> start = DeflateStart(data);
    if (!start)
        return false;
    if (data.size() - *start > UINT32_MAX)
        return false;
    RawInflater inflater;
    std::optional<std::string> decoded =
        inflater.inflateAll(reinterpret_cast<const unsigned char*>(data.data()) + *start, data.size() - *start, cap,
                            stoppedAtCap);
    if (overCap)
        *overCap = stoppedAtCap;
    if (!decoded)
        return false;
    body = std::move(*decoded);
    return true;
}
