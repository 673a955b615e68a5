// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line shows while the download worker runs: a progress bar on a terminal, one
// line per picture otherwise, and the summary at the end.
#pragma once

#include "analysis/sharedstate.h"
#include "delivery/downloadworker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class ConsoleProgress : public DownloadListener {
public:
    // `bar`: one live line on stdout (a terminal) instead of a line per picture; `quiet`: neither,
    // only the summary and the errors.
    explicit ConsoleProgress(bool bar, bool quiet = false);

    // Shows the worker's progress on this thread until it finishes or Ctrl-C is pressed, which
    // stops it. True when it finished.
    bool follow(DownloadWorker& worker);

    // The summary: pictures stored, failed (listed on stderr with their addresses, from `links`,
    // the worker's list) and `skipped` already there. Returns true when none failed.
    bool summarise(const TextList& links, int skipped) const;

    // The worker's reports, on its thread.
    void linkStarted(const LinkStart& start) override;
    void transferProgress(int, const std::string&) override {}
    void finished() override;
    void linkFinished(const LinkEnd& end) override;
    void bytesReceived(std::int64_t count) override;
    void chapterArchived(const std::string& archive, const std::string& error) override;

private:
    using Clock = std::chrono::steady_clock;

    // `total` as the worker last set it, read under the lock.
    void show(const std::vector<LinkEnd>& ended, int total);
    void drawBar();
    double bytesPerSecond();

    const bool m_bar;
    const bool m_quiet;
    const Clock::time_point m_start = Clock::now();

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_finished = false;
    int m_total = 0;
    std::int64_t m_bytes = 0;    // every byte received
    std::deque<LinkEnd> m_fresh; // ended links not shown yet
    // Chapter archives written (error "") or not, in order; read once the worker has ended.
    std::vector<std::pair<std::string, std::string>> m_archives;

    // The showing thread's own.
    std::vector<LinkEnd> m_outcomes;
    std::deque<std::pair<Clock::time_point, std::int64_t>> m_samples; // for the rate
};
