// The built-in downloader's worker thread: fetches the pictures of a link list one after the
// other into one folder per chapter.
#pragma once

#include "analysis/sharedstate.h"
#include "delivery/downloadlayout.h"
#include "platform/httpclient.h"
#include "platform/transferlimits.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <optional>
#include <thread>

// Everything the worker needs, copied from the window's thread before it starts; the worker
// owns it. Texts are GBK.
struct DownloadJob {
    TextList links;            // AllLinks after the skip pass, in order
    // The numbered names of equal places, as the skip pass decided them on the whole list
    // (DropDownloadedLinks); nothing: the worker numbers `links` itself (NumberEqualNames).
    std::optional<NumberedNames> numberedNames;
    std::string saveFolder;    // caption of lstpatch, ending with "/"
    std::string title;         // caption of title
    int errorMax = 5;          // failed attempts allowed per picture before it is given up
    std::string userAgent;     // the page client's
    std::string referer;       // LastUrl
    std::string pictureCookie; // sent as "Cookie: …" when not empty
    int pictureRedirects = 0;  // redirects followed per picture (the site's rule)
    std::string proxyHost;     // the page client's proxy; "" for none
    int proxyPort = 0;
    // Every picture straight into saveFolder (DownloadLayout::Flat) rather than down/T/C.
    bool flat = false;
    // A picture's attempt, resumptions included, that stays below kLowSpeedBytesPerSecond this
    // long fails.
    std::chrono::milliseconds lowSpeedTime = kLowSpeedTime;
};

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
        std::string totalText;   // lbl1: "下载总计: k / n"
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
        bool stored = false;     // the whole picture stands under its final name
        std::string path;        // that name (GBK), stored or not
        std::int64_t bytes = 0;  // its size when stored
    };
    // After each link's attempts, whatever became of it; not for the link a stop() broke off.
    virtual void linkFinished(const LinkEnd&) {}
    // Every piece of a picture's body as it arrives (its byte count), for a rate display.
    virtual void bytesReceived(std::int64_t) {}
};

// Runs one job on a thread of its own with its own download client (HTTP/1.1 keep-alive, read
// time-out 30 s, no redirects except for site 5, Accept "text/html, */*", Content-Type
// "text/html"). Each picture is written to its final name + ".part" as it arrives and renamed
// when complete, so no half picture ever stands under the final name. A picture's body is not
// held in memory, so the body cap does not apply to it. An attempt that crawls (below
// kLowSpeedBytesPerSecond for the job's lowSpeedTime, within one request or over the resumed
// requests that follow it) is a failed attempt like any other.
class DownloadWorker {
public:
    DownloadWorker(DownloadJob job, DownloadListener& listener);
    // Stops and joins.
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // Starts the thread (once).
    void start();
    // Asks the worker to end: the running request fails at once, the picture being written is
    // discarded and finished() is not reported. Safe from any thread; returns at once.
    void stop();
    // The stop command: ends after the current read like stop(), but the picture's part file stays
    // so that the next download resumes it.
    void stopKeepingPart();
    // Waits until the thread has ended.
    void wait();

    int linkCount() const { return static_cast<int>(m_job.links.size()); }
    // The links it works on, in order.
    const TextList& links() const { return m_job.links; }

private:
    class PartFile;
    struct Attempt {
        bool usable = false;      // ended well, or broke off after part of a 2xx body of known length
        bool writeFailed = false;
        std::int64_t length = -1; // Content-Length of the answer, -1 when none came
        std::int64_t total = -1;  // the whole picture's size a ranged answer names, -1 when none
        std::int64_t received = 0; // bytes of its 2xx body
    };

    void run();
    void setUpClient();
    // True when the picture was stored; `end` gets its place and size.
    bool downloadLink(int k, DownloadListener::LinkEnd& end);
    // True when the picture came whole; false when it was given up or the worker was stopped.
    bool attemptLoop(const std::string& address, PartFile& file);
    Attempt attempt(const std::string& address, PartFile& file, bool ranged);
    void pause();
    void reportProgress(int percent);

    DownloadJob m_job;
    DownloadListener& m_listener;
    DownloadLayout m_layout;
    HttpClient m_client;
    std::thread m_thread;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_keepPart{false};
    std::mutex m_pauseLock;
    std::condition_variable m_wake;

    // Owned by the worker's thread.
    std::int64_t m_size = 0;       // expected length of the running transfer, 0 when 5000 or less (DownloadSize)
    int m_lastPercent = -1;
    std::string m_pictureName;
    PartFile* m_file = nullptr;    // the picture of the running attempt
    bool m_ranged = false;         // the running attempt asked for a range
    std::int64_t m_length = -1;    // Content-Length of its 2xx body; -1 before one began or without one
    std::int64_t m_received = 0;   // its bytes
};
