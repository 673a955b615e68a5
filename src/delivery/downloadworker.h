// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in downloader's worker thread: fetches the pictures of the collected chapters, one or
// several at a time, into one folder per chapter.
#pragma once

#include "analysis/sharedstate.h"
#include "delivery/downloadjob.h"
#include "delivery/downloadlayout.h"
#include "delivery/picturefetch.h"
#include "platform/transfers.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <memory>
#include <thread>
#include <vector>

// What the worker reports, for lbl1, lbl2, the tray tool tip and the end steps.
//
// Every call comes on the WORKER's thread. A window must not touch a widget there: copy the
// arguments and queue the work to the window's thread (Qt: QMetaObject::invokeMethod(this,
// [=] { … }, Qt::QueuedConnection)), and return at once. Calls stop before the worker's
// destructor returns. After stop() no finished() comes.
class DownloadListener {
public:
    virtual ~DownloadListener() = default;

    struct LinkStart {
        int number = 0;          // k, 1-based
        int total = 0;           // n
        std::string pictureName; // PictureFileName of the line
        std::string currentText; // lbl2: "正在下载: " + picture name
        std::string trayTip;     // title + " [k / n]"
    };
    // Before the first request of each link.
    virtual void linkStarted(const LinkStart& start) = 0;
    // During a transfer of more than 5000 announced bytes: lbl2 = "正在下载[p%]: " + picture
    // name, and at its end "正在下载[100%]: " + picture name. Only changes are reported; a
    // resumed request counts its own length, so the percentage starts again.
    virtual void transferProgress(int percent, const std::string& currentText) = 0;
    // Every link is done (the list may have been empty). The window then runs FinishDownload and
    // its own end steps on its thread, and destroys the worker there.
    virtual void finished() = 0;

    struct LinkEnd {
        int number = 0;          // k, 1-based
        std::string pictureName; // PictureFileName of the line
        bool stored = false;     // the whole picture stands under its final name
        std::string path;        // that name (GBK), stored or not
        std::int64_t bytes = 0;  // its size when stored
    };
    // After each link's attempts, whatever became of it; not for the link a stop() broke off.
    virtual void linkFinished(const LinkEnd&) {}
    // Every piece of a picture's body as it arrives (its byte count), for a rate display.
    virtual void bytesReceived(std::int64_t) {}
    // A chapter's archive (GBK path) was written (error "") or could not be (the reason), after
    // the last transfer and before finished().
    virtual void chapterArchived(const std::string& /*archive*/, const std::string& /*error*/) {}
};

// Runs one job on a thread of its own: up to job.jobs pictures at once over kept-alive
// connections, at most kHostConnections to one host, every picture under the rules of
// PictureFetch (HTTP/1.1, read time-out 30 s, no redirects except the site's, Accept "text/html,
// */*", Content-Type "text/html", its chapter's Referer and cookie). Pictures start in the order
// of the chapters. A picture's body is not held in memory, so the body cap does not apply to it.
class DownloadWorker {
public:
    DownloadWorker(DownloadJob job, DownloadListener& listener);
    // Stops and joins.
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // Starts the thread (once).
    void start();
    // Asks the worker to end: every running request ends at once, the pictures being written are
    // discarded and finished() is not reported. Safe from any thread; returns at once.
    void stop();
    // The stop command: ends like stop(), but the running pictures' part files stay so that the
    // next download resumes them.
    void stopKeepingPart();
    // Waits until the thread has ended.
    void wait();

    int linkCount() const { return static_cast<int>(m_pictures.size()); }
    // The link lines it works on, in order.
    const TextList& links() const { return m_lines; }

private:
    struct Active;

    void run();
    // Starts picture `k` (0-based); false when it ended at once (no place to write it).
    bool begin(size_t k, const std::string& host, std::vector<std::unique_ptr<Active>>& active);
    void end(Active& active, bool stored);
    void makeFolders(const std::string& folder);

    DownloadJob m_job;
    DownloadListener& m_listener;
    DownloadLayout m_layout;
    std::vector<DownloadPicture> m_pictures;
    TextList m_lines;
    Transfers m_transfers{kHostConnections};
    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_keepPart{false};

    // Owned by the worker's thread.
    std::vector<std::string> m_madeFolders; // created already in this run
};
