// SPDX-License-Identifier: GPL-3.0-or-later
// One picture from its first request to its file: every rule the downloader keeps per picture.
#pragma once

#include "delivery/downloadjob.h"
#include "delivery/downloadlayout.h"
#include "platform/transfers.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One picture of a job.
struct DownloadPicture {
    int number = 0;       // 1-based, in the order of the job's chapters
    std::string address;  // requested
    std::string name;     // its file name as its link gives it, for the reports
    PicturePlace place;
    std::string referer;  // its chapter's
    std::string cookie;   // its chapter's, sent as "Cookie: …" when not empty
};

// The picture grows in its final name + ".part" (going on from a part file an earlier run left),
// written at a position that moves back one byte for a resumed request. An answer short of the
// expected length is resumed with "Range: bytes=(size-1)-" after 100 ms; a failed attempt (no
// answer, an error status, a write that broke off, a resumption that brought nothing or crawled)
// starts the picture afresh after 100 ms, and one more than ErrorMax gives it up. A server that
// ignores the range starts it afresh. Only a whole picture of more than 5000 bytes is stored;
// the part file goes otherwise, unless leavePart() keeps it for the next run.
class PictureFetch : public Transfers::Receiver {
public:
    using Clock = std::chrono::steady_clock;
    enum class Next { Request, Wait, Done };
    struct Events {
        std::function<void(std::int64_t bytes)> received;                  // every piece
        std::function<void(int percent, const std::string& text)> percent; // "正在下载[p%]: name"
    };

    // Opens the part file; throws FileError when it cannot be created.
    PictureFetch(const DownloadJob& job, DownloadPicture picture, Events events);
    ~PictureFetch() override;
    PictureFetch(const PictureFetch&) = delete;
    PictureFetch& operator=(const PictureFetch&) = delete;

    const DownloadPicture& picture() const { return m_picture; }
    // The next request: the picture's address with its Referer, cookie and range.
    Transfers::Request request();
    // After a request ended: Wait (then request again from resumeAt()) or Done.
    Next ended(const Transfers::Result& result, Clock::time_point now);
    Clock::time_point resumeAt() const { return m_resumeAt; }
    // Once Done: renames a whole picture to its final name; true when it stands there.
    bool store();
    std::int64_t size() const;
    // The stop command: the part file stays for the next run.
    void leavePart();

    void begin(int status, std::int64_t length, const std::string& range) override;
    void body(std::string_view piece) override;

private:
    class PartFile;

    Next pauseThen(Clock::time_point now);

    const DownloadJob& m_job;
    DownloadPicture m_picture;
    Events m_events;
    std::unique_ptr<PartFile> m_file;
    bool m_ranged = false;        // the running request asks for a range
    bool m_complete = false;
    int m_failures = 0;
    std::int64_t m_expected = 0;  // the whole picture's length, 0 before an answer named it
    std::int64_t m_total = -1;    // the whole length a ranged answer named
    std::int64_t m_before = 0;    // the size before the running request
    std::int64_t m_received = 0;  // every body byte of its requests, for the crawl watch
    std::int64_t m_requestBytes = 0; // body bytes of the running request
    std::int64_t m_announced = 0; // length announced by the running answer, 0 when 5000 or less
    int m_lastPercent = -1;
    LowSpeedWatch m_crawl;
    Clock::time_point m_resumeAt;
};
