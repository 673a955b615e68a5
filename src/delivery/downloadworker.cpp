// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in downloader's worker: one thread driving many pictures over one set of transfers.
#include "delivery/downloadworker.h"

#include "delivery/picturefetch.h"
#include "platform/files.h"
#include "text/picturename.h"
#include "text/errors.h"
#include "text/gbk.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// How far down the waiting pictures the worker looks for one whose host has room, so a long list
// of one full host costs nothing per turn.
constexpr size_t kLookAhead = 256;

// "scheme://host:port" of an address: what the per-host limit counts by.
std::string HostOf(const std::string& address)
{
    const size_t scheme = address.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = address.find_first_of("/?#", start);
    return address.substr(0, end);
}

} // namespace

struct DownloadWorker::Active {
    std::unique_ptr<PictureFetch> fetch;
    std::string host;
    bool requesting = false;
    Transfers::Id id = 0;
};

DownloadWorker::DownloadWorker(DownloadJob job, DownloadListener& listener)
    : m_job(std::move(job)), m_listener(listener),
      m_layout(m_job.flat ? DownloadLayout::Flat(m_job.saveFolder) : DownloadLayout(m_job.saveFolder, m_job.title))
{
    m_job.jobs = std::clamp(m_job.jobs, kJobsMin, kJobsMax);
    // Chapters the skip pass numbered stay as they are.
    NumberEqualNames(m_layout, m_job.chapters);
    for (const ChapterRecord& chapter : m_job.chapters) {
        for (size_t i = 0; i < chapter.links.size(); ++i) {
            const int number = static_cast<int>(m_pictures.size()) + 1;
            // Shown under the name its link gives; stored under its place's, numbered when taken.
            m_pictures.push_back({number, RequestAddress(chapter.links[i]), PictureFileName(chapter.links[i]),
                                  m_layout.place(chapter, i), chapter.referer, chapter.cookie});
            m_lines.push_back(chapter.links[i]);
        }
    }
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
    m_abort = true;
    m_transfers.wakeup();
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

void DownloadWorker::makeFolders(const std::string& folder)
{
    if (std::find(m_madeFolders.begin(), m_madeFolders.end(), folder) != m_madeFolders.end())
        return;
    files::MakeFolder(m_layout.downFolder());
    files::MakeFolder(m_layout.comicFolder());
    files::MakeFolder(folder);
    m_madeFolders.push_back(folder);
}

bool DownloadWorker::begin(size_t k, const std::string& host, std::vector<std::unique_ptr<Active>>& active)
{
    DownloadPicture picture = m_pictures[k];
    const std::string number = std::to_string(picture.number);
    const std::string total = std::to_string(linkCount());
    DownloadListener::LinkStart start;
    start.number = picture.number;
    start.total = linkCount();
    start.pictureName = picture.name;
    start.currentText = Gbk("正在下载: ") + picture.name;
    start.trayTip = m_job.title + " [" + number + " / " + total + "]";
    m_listener.linkStarted(start);

    try {
        makeFolders(picture.place.folder);
    } catch (const FileError&) {
        picture.place.folder = m_layout.comicFolder();
    }
    auto entry = std::make_unique<Active>();
    entry->host = host;
    PictureFetch::Events events;
    events.received = [this](std::int64_t bytes) { m_listener.bytesReceived(bytes); };
    events.percent = [this](int percent, const std::string& text) { m_listener.transferProgress(percent, text); };
    try {
        entry->fetch = std::make_unique<PictureFetch>(m_job, picture, std::move(events));
    } catch (const FileError&) {
        // Nowhere to store it, so not worth fetching.
        DownloadListener::LinkEnd end;
        end.number = picture.number;
        end.pictureName = picture.name;
        end.path = picture.place.path();
        m_listener.linkFinished(end);
        return false;
    }
    active.push_back(std::move(entry));
    return true;
}

void DownloadWorker::end(Active& active, bool stored)
{
    DownloadListener::LinkEnd end;
    end.number = active.fetch->picture().number;
    end.pictureName = active.fetch->picture().name;
    end.path = active.fetch->picture().place.path();
    end.bytes = stored ? active.fetch->size() : 0;
    end.stored = stored && active.fetch->store();
    if (!end.stored)
        end.bytes = 0;
    m_listener.linkFinished(end);
}

void DownloadWorker::run()
{
    // Taken from near its front: a deque moves only what stands before the picture taken.
    std::deque<size_t> waiting(m_pictures.size());
    // Each picture's host, found once: the look-ahead below runs at every wake of the transfers.
    std::vector<std::string> hosts(m_pictures.size());
    for (size_t k = 0; k < waiting.size(); ++k) {
        waiting[k] = k;
        hosts[k] = HostOf(m_pictures[k].address);
    }
    std::vector<std::unique_ptr<Active>> active;
    // Pictures complete but not yet stored: the next requests go out first, so the server works
    // while the files are closed and renamed.
    std::vector<std::unique_ptr<Active>> complete;
    std::map<std::string, int> perHost;

    while (!m_abort) {
        // New pictures in list order, as the jobs and their hosts allow.
        for (size_t w = 0; w < waiting.size() && w < kLookAhead && active.size() < static_cast<size_t>(m_job.jobs);) {
            const std::string& host = hosts[waiting[w]];
            if (perHost[host] >= kHostConnections) {
                ++w;
                continue;
            }
            const size_t k = waiting[w];
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(w));
            if (begin(k, host, active))
                ++perHost[host];
        }
        const auto now = PictureFetch::Clock::now();
        auto wake = now + std::chrono::seconds(1);
        for (auto& entry : active) {
            if (entry->requesting)
                continue;
            if (entry->fetch->resumeAt() <= now) {
                entry->id = m_transfers.start(entry->fetch->request(), *entry->fetch);
                entry->requesting = true;
            } else {
                wake = std::min(wake, entry->fetch->resumeAt());
            }
        }
        if (!complete.empty()) {
            m_transfers.send();
            for (auto& entry : complete)
                end(*entry, true);
            complete.clear();
            continue;
        }
        if (active.empty() && waiting.empty())
            break;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now);
        for (const Transfers::Ended& ended : m_transfers.run(std::max(wait, std::chrono::milliseconds(0)))) {
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](const auto& entry) { return entry->requesting && entry->id == ended.id; });
            if (it == active.end())
                continue;
            Active& entry = **it;
            entry.requesting = false;
            if (entry.fetch->ended(ended.result, PictureFetch::Clock::now()) == PictureFetch::Next::Wait)
                continue;
            --perHost[entry.host];
            complete.push_back(std::move(*it));
            active.erase(it);
        }
    }
    if (m_abort) {
        // Whole pictures are stored even now.
        for (auto& entry : complete)
            end(*entry, true);
        m_transfers.cancelAll();
        for (auto& entry : active)
            if (m_keepPart)
                entry->fetch->leavePart();
        return;
    }
    PackChapters(m_job.archives, [this](const std::string& archive, const std::string& error) {
        m_listener.chapterArchived(archive, error);
    });
    if (m_abort)
        return;
    m_listener.finished();
}
