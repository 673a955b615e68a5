// The built-in downloader's worker: attempt loop with resumption, part files, progress.
#include "delivery/downloadworker.h"

#include "drivers/linkcollection.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "platform/files.h"
#include "text/gbk.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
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

// The file a picture grows in: it goes on from a part file an earlier run left, is written at a
// position that moves back one byte for a resumed request, emptied for a fresh start, renamed when
// complete, left for the next run after a stop, and removed otherwise.
class DownloadWorker::PartFile {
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
        if (::ftruncate(m_fd, 0) != 0)
            Fail("Cannot write", m_path);
        m_position = m_size = 0;
    }
    // Closes the file and leaves it for the next run.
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

DownloadWorker::DownloadWorker(DownloadJob job, DownloadListener& listener)
    : m_job(std::move(job)), m_listener(listener),
      m_layout(m_job.flat ? DownloadLayout::Flat(m_job.saveFolder) : DownloadLayout(m_job.saveFolder, m_job.title))
{
    if (!m_job.numberedNames)
        m_job.numberedNames = NumberEqualNames(m_layout, m_job.links);
}

DownloadWorker::~DownloadWorker()
{
    stop();
    wait();
}

void DownloadWorker::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void DownloadWorker::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_pauseLock);
        m_abort = true;
    }
    m_wake.notify_all();
    m_client.disconnect();
}

void DownloadWorker::stopKeepingPart()
{
    m_keepPart = true;
    stop();
}

void DownloadWorker::wait()
{
    if (!m_thread.joinable())
        return;
    // Destroyed from inside one of its own reports: the thread is on its way out already.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void DownloadWorker::run()
{
    setUpClient();
    const int n = linkCount();
    for (int k = 0; k < n; ++k) {
        if (m_abort)
            return;
        DownloadListener::LinkEnd end;
        end.number = k + 1;
        try {
            end.stored = downloadLink(k, end);
        } catch (const std::exception&) {
            // Whatever went wrong with this picture, the others still get their turn.
        }
        if (m_abort)
            return;
        m_listener.linkFinished(end);
    }
    if (m_abort)
        return;
    m_client.disconnect();
    m_listener.finished();
}

void DownloadWorker::setUpClient()
{
    m_client.setHttp11(true);
    m_client.setConnectionHeader("");
    m_client.setReadTimeoutMs(kReadTimeoutMs);
    m_client.setLowSpeedLimit(kLowSpeedBytesPerSecond, m_job.lowSpeedTime);
    m_client.setAccept("text/html, */*");
    m_client.setContentType("text/html");
    m_client.setUserAgent(m_job.userAgent);
    m_client.setReferer(m_job.referer);
    m_client.clearCustomHeaders();
    if (!m_job.pictureCookie.empty())
        m_client.setCustomHeaders({"Cookie: " + m_job.pictureCookie});
    m_client.setFollowRedirects(m_job.pictureRedirects > 0, m_job.pictureRedirects);
    m_client.setProxy(m_job.proxyHost, m_job.proxyPort);
    // A stop() that comes just before a request starts still ends it within a few milliseconds.
    m_client.setPump([this] {
        if (m_abort)
            m_client.disconnect();
    });
    HttpClient::Progress progress;
    progress.workBegin = [this](std::int64_t expected) {
        m_length = expected;
        // A server that ignores the range sends the whole picture again.
        if (m_ranged && m_client.lastStatus() == 200)
            m_file->restart();
        m_size = expected > kSmallestPicture ? expected : 0;
        m_lastPercent = -1;
    };
    progress.work = [this](std::int64_t received) {
        if (received > 0 && m_size > 0)
            reportProgress(static_cast<int>(received * 100 / m_size));
    };
    progress.workEnd = [this] {
        if (m_size > 0)
            reportProgress(100);
    };
    m_client.setProgress(std::move(progress));
}

bool DownloadWorker::downloadLink(int k, DownloadListener::LinkEnd& end)
{
    const std::string& line = m_job.links[static_cast<size_t>(k)];
    m_pictureName = PictureFileName(line);
    const std::string number = std::to_string(k + 1);
    const std::string total = std::to_string(linkCount());
    DownloadListener::LinkStart start;
    start.number = k + 1;
    start.total = linkCount();
    start.pictureName = m_pictureName;
    start.totalText = Gbk("下载总计: ") + number + " / " + total;
    start.currentText = Gbk("正在下载: ") + m_pictureName;
    start.trayTip = m_job.title + " [" + number + " / " + total + "]";
    m_listener.linkStarted(start);

    PicturePlace place = m_layout.place(line, static_cast<size_t>(k), *m_job.numberedNames);
    try {
        files::MakeFolder(m_layout.downFolder());
        files::MakeFolder(m_layout.comicFolder());
        files::MakeFolder(place.folder);
    } catch (const FileError&) {
        m_layout.dropChapter();
        place.folder = m_layout.comicFolder();
    }
    end.path = place.path();
    const std::string address = RequestAddress(line);
    std::optional<PartFile> file;
    try {
        file.emplace(place.path() + kPartSuffix);
    } catch (const FileError&) {
        return false; // nowhere to store it, so not worth fetching
    }
    const bool complete = attemptLoop(address, *file);
    if (m_abort && m_keepPart) {
        file->leave();
        return false;
    }
    if (!complete || file->size() <= kSmallestPicture)
        return false;
    const std::int64_t size = file->size();
    try {
        file->keepAs(place.path());
    } catch (const FileError&) {
        // A picture that cannot be stored is skipped like any other failure.
        return false;
    }
    end.bytes = size;
    return true;
}

bool DownloadWorker::attemptLoop(const std::string& address, PartFile& file)
{
    std::int64_t expected = 0;
    // A part file from a stopped run is resumed from its last byte.
    bool ranged = file.size() > 1;
    if (ranged)
        file.resumeAtLastByte();
    else
        file.restart();
    int failures = 0;
    // Each request is watched by the client; this watches the chain of resumed requests, which a
    // server can keep short and crawling (a byte per request).
    LowSpeedWatch crawl(kLowSpeedBytesPerSecond, m_job.lowSpeedTime);
    std::int64_t received = 0;
    crawl.start(LowSpeedWatch::Clock::now(), received);
    for (;;) {
        const std::int64_t before = file.size();
        const Attempt result = attempt(address, file, ranged);
        received += result.received;
        if (m_abort || result.writeFailed)
            return false;
        if (result.usable) {
            if (expected == 0 && result.total > 0)
                expected = result.total;
            else if (expected == 0)
                expected = std::max<std::int64_t>(result.length, 0); // no length: complete as it is
            if (file.size() >= expected)
                return true;
            // A resumption that brought nothing new counts as a failure, and so does one that
            // ends a stretch at a crawl, so a server that never finishes a picture cannot hold
            // the worker for ever.
            if (file.size() > before && !crawl.tooSlow(LowSpeedWatch::Clock::now(), received)) {
                // A range from the first byte would be the whole picture: asked for plainly.
                ranged = file.size() > 1;
                file.resumeAtLastByte();
                pause();
                continue;
            }
        }
        if (m_client.connected())
            m_client.disconnect();
        ranged = false;
        file.restart();
        if (++failures > m_job.errorMax)
            return false;
        pause();
        crawl.start(LowSpeedWatch::Clock::now(), received);
    }
}

DownloadWorker::Attempt DownloadWorker::attempt(const std::string& address, PartFile& file, bool ranged)
{
    Attempt result;
    if (m_abort)
        return result;
    m_client.setRange(ranged ? "bytes=" + std::to_string(file.size() - 1) + "-" : "");
    m_file = &file;
    m_ranged = ranged;
    m_length = -1;
    m_received = 0;
    try {
        m_client.get(address, [this](std::string_view piece) {
            m_file->write(piece);
            m_received += static_cast<std::int64_t>(piece.size());
            m_listener.bytesReceived(static_cast<std::int64_t>(piece.size()));
        });
        result.usable = true;
    } catch (const FileError&) {
        result.writeFailed = true;
    } catch (const HttpError&) {
        // A body that broke off (connection cut, read time-out) after part of it came is kept
        // and resumed; anything else is a failed attempt.
        result.usable = m_received > 0 && m_length >= 0;
    }
    result.length = m_length;
    result.received = m_received;
    // "bytes first-last/total" of a ranged answer names the whole picture's size.
    const std::string range = m_client.responseHeader("Content-Range");
    const size_t slash = range.rfind('/');
    if (m_client.lastStatus() == 206 && slash != std::string::npos)
        result.total = std::atoll(range.c_str() + slash + 1);
    m_file = nullptr;
    return result;
}

void DownloadWorker::pause()
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    m_wake.wait_for(lock, kRetryPause, [this] { return m_abort.load(); });
}

void DownloadWorker::reportProgress(int percent)
{
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    static const std::string downloading = Gbk("正在下载[");
    m_listener.transferProgress(percent, downloading + std::to_string(percent) + "%]: " + m_pictureName);
}
