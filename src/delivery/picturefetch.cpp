// SPDX-License-Identifier: GPL-3.0-or-later
// One picture's attempts, resumptions and part file, for one job or many.
#include "delivery/picturefetch.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "text/gbk.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures this small are error pages or placeholders, never worth keeping.
constexpr std::int64_t kSmallestPicture = 5000;
constexpr auto kRetryPause = std::chrono::milliseconds(100);
constexpr int kReadTimeoutMs = 30000;

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw FileError(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

// The file a picture grows in: removed when it goes, unless left or kept under its final name.
class PictureFetch::PartFile {
public:
    // Throws FileError when the file cannot be created.
    explicit PartFile(const std::string& gbkPath) : m_path(codepage::GbkToUtf8(gbkPath))
    {
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            Fail("Cannot write", m_path);
        struct stat info {};
        if (::fstat(m_fd, &info) == 0)
            m_position = m_size = info.st_size;
    }
    ~PartFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    std::int64_t size() const { return m_size; }

    // Throws FileError.
    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data(), bytes.size(), m_position);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail("Cannot write", m_path);
            bytes.remove_prefix(static_cast<size_t>(n));
            m_position += n;
            m_size = std::max(m_size, m_position);
        }
    }
    // The next bytes replace the last one received.
    void resumeAtLastByte() { m_position = m_size > 0 ? m_size - 1 : 0; }
    // Throws FileError.
    void restart()
    {
        if (m_size > 0 && ::ftruncate(m_fd, 0) != 0)
            Fail("Cannot write", m_path);
        m_position = m_size = 0;
    }
    void leave()
    {
        ::close(m_fd);
        m_fd = -1;
    }
    // Closes the file under its final name, replacing a file of that name. Throws FileError.
    void keepAs(const std::string& gbkPath)
    {
        const std::string target = codepage::GbkToUtf8(gbkPath);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 || ::rename(m_path.c_str(), target.c_str()) != 0) {
            const int saved = errno;
            ::unlink(m_path.c_str());
            errno = saved;
            Fail("Cannot write", target);
        }
    }

private:
    std::string m_path;
    int m_fd = -1;
    std::int64_t m_position = 0;
    std::int64_t m_size = 0;
};

PictureFetch::PictureFetch(const DownloadJob& job, DownloadPicture picture, Events events)
    : m_job(job), m_picture(std::move(picture)), m_events(std::move(events)),
      m_file(std::make_unique<PartFile>(m_picture.place.path() + kPartSuffix)),
      m_crawl(kLowSpeedBytesPerSecond, job.lowSpeedTime)
{
    // A part file from a stopped run is resumed from its last byte.
    m_ranged = m_file->size() > 1;
    if (m_ranged)
        m_file->resumeAtLastByte();
    else
        m_file->restart();
    // Each request is watched by the transfers; this watches the chain of resumed requests,
    // which a server can keep short and crawling (a byte per request).
    m_crawl.start(Clock::now(), 0);
}

PictureFetch::~PictureFetch() = default;

std::int64_t PictureFetch::size() const
{
    return m_file ? m_file->size() : 0;
}

Transfers::Request PictureFetch::request()
{
    Transfers::Request request;
    request.url = m_picture.address;
    request.headers = {"User-Agent: " + m_job.userAgent, "Accept: text/html, */*", "Content-Type: text/html"};
    if (m_job.userAgent.empty())
        request.headers.erase(request.headers.begin());
    if (!m_picture.referer.empty())
        request.headers.push_back("Referer: " + m_picture.referer);
    if (m_ranged)
        request.headers.push_back("Range: bytes=" + std::to_string(m_file->size() - 1) + "-");
    if (!m_picture.cookie.empty())
        request.headers.push_back("Cookie: " + m_picture.cookie);
    request.redirects = m_job.pictureRedirects;
    request.proxyHost = m_job.proxyHost;
    request.proxyPort = m_job.proxyPort;
    request.readTimeoutMs = kReadTimeoutMs;
    request.lowSpeedTime = m_job.lowSpeedTime;
    m_before = m_file->size();
    m_total = -1;
    m_requestBytes = 0;
    return request;
}

void PictureFetch::begin(int status, std::int64_t length, const std::string& range)
{
    // A server that ignores the range sends the whole picture again.
    if (m_ranged && status == 200)
        m_file->restart();
    // "bytes first-last/total" of a ranged answer names the whole picture's size.
    const size_t slash = range.rfind('/');
    if (status == 206 && slash != std::string::npos)
        m_total = std::atoll(range.c_str() + slash + 1);
    m_announced = length > kSmallestPicture ? length : 0;
    m_lastPercent = -1;
}

void PictureFetch::body(std::string_view piece)
{
    m_file->write(piece);
    const auto bytes = static_cast<std::int64_t>(piece.size());
    m_received += bytes;
    m_requestBytes += bytes;
    if (m_events.received)
        m_events.received(bytes);
    if (m_announced <= 0 || !m_events.percent)
        return;
    // A resumed request counts its own length, so the percentage starts again.
    const int percent = static_cast<int>(m_requestBytes * 100 / m_announced);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    static const std::string downloading = Gbk("正在下载[");
    m_events.percent(percent, downloading + std::to_string(percent) + "%]: " + m_picture.name);
}

PictureFetch::Next PictureFetch::ended(const Transfers::Result& result, Clock::time_point now)
{
    if (result.writeFailed)
        return Next::Done;
    // A body that broke off (connection cut, read time-out) after part of it came is kept and
    // resumed; anything else is a failed attempt.
    const bool usable = result.ok || (result.begun && result.received > 0 && result.length >= 0);
    if (usable) {
        if (m_expected == 0 && m_total > 0)
            m_expected = m_total;
        else if (m_expected == 0)
            m_expected = std::max<std::int64_t>(result.length, 0); // no length: complete as it is
        if (m_file->size() >= m_expected) {
            m_complete = true;
            if (m_announced > 0 && m_events.percent && m_lastPercent != 100)
                m_events.percent(100, Gbk("正在下载[100%]: ") + m_picture.name);
            return Next::Done;
        }
        // A resumption that brought nothing new counts as a failure, and so does one that ends a
        // stretch at a crawl, so a server that never finishes a picture cannot hold it for ever.
        if (m_file->size() > m_before && !m_crawl.tooSlow(now, m_received)) {
            // A range from the first byte would be the whole picture: asked for plainly.
            m_ranged = m_file->size() > 1;
            m_file->resumeAtLastByte();
            return pauseThen(now);
        }
    }
    m_ranged = false;
    try {
        m_file->restart();
    } catch (const FileError&) {
        return Next::Done;
    }
    if (++m_failures > m_job.errorMax)
        return Next::Done;
    m_crawl.start(now, m_received);
    return pauseThen(now);
}

PictureFetch::Next PictureFetch::pauseThen(Clock::time_point now)
{
    m_resumeAt = now + kRetryPause;
    return Next::Wait;
}

bool PictureFetch::store()
{
    if (!m_complete || !m_file || m_file->size() <= kSmallestPicture)
        return false;
    try {
        m_file->keepAs(m_picture.place.path());
    } catch (const FileError&) {
        // A picture that cannot be stored is skipped like any other failure.
        m_file.reset();
        return false;
    }
    m_file.reset();
    return true;
}

void PictureFetch::leavePart()
{
    if (m_file)
        m_file->leave();
    m_file.reset();
}
