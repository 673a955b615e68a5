// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes a chapter's pages on a worker thread and keeps the few around the page shown.
#pragma once

#include "pagepicture.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class ChapterPages;

// The worker owns the chapter and reads every page's bytes itself; the window's thread only
// reads the chapter's names. Decoded pages come back by queued calls and are kept on the
// window's thread: the page shown, the two after it and the one before are decoded, in that
// order, for the current target, and at most kKept pages are kept.
class PageDecoder : public QObject {
    Q_OBJECT

public:
    static constexpr int kKept = 8;

    explicit PageDecoder(std::unique_ptr<ChapterPages> pages, QObject* parent = nullptr);
    // Stops the worker and joins it; a page it is decoding is dropped.
    ~PageDecoder() override;
    PageDecoder(const PageDecoder&) = delete;
    PageDecoder& operator=(const PageDecoder&) = delete;

    const ChapterPages& pages() const { return *m_pages; }

    // The page shown (from 0) and how pages are scaled now; pages are asked for again when the
    // target changed.
    void show(int page, const PageTarget& target);
    // The page decoded for the current target, or null while it is not ready.
    const DecodedPage* ready(int page) const;
    // The page decoded for any target (one of an earlier view size, say), or null.
    const DecodedPage* kept(int page) const;
    int keptCount() const { return int(m_cache.size()); }

signals:
    // Page `page` was decoded (or failed) for the current target.
    void pageReady(int page);

private:
    using Job = std::pair<int, PageTarget>;

    void run();
    void schedule();
    void deliver(int page, DecodedPage decoded);
    void trim();
    bool wanted(int page) const;

    std::unique_ptr<ChapterPages> m_pages;

    // The window's thread only.
    std::map<int, DecodedPage> m_cache;
    int m_current = 0;
    PageTarget m_target;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::vector<Job> m_running; // taken by the worker, not yet delivered
    bool m_abort = false;

    std::thread m_thread;
};
