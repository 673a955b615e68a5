// SPDX-License-Identifier: GPL-3.0-or-later
// The progress bar, the per-picture lines and the summary of a download.
#include "cli/downloadprogress.h"

#include "cli/interrupt.h"
#include "cli/output.h"
#include "delivery/downloadlayout.h"
#include "text/asciicase.h"
#include "delivery/sizetext.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(200);
// The rate is taken over this last stretch, so it follows the connection's present pace.
constexpr auto kRateWindow = std::chrono::seconds(3);

int TerminalColumns()
{
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace

ConsoleProgress::ConsoleProgress(bool bar, bool quiet) : m_bar(bar && !quiet), m_quiet(quiet) {}

void ConsoleProgress::linkStarted(const LinkStart& start)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_total = start.total;
}

void ConsoleProgress::finished()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_finished = true;
    m_changed.notify_all();
}

void ConsoleProgress::linkFinished(const LinkEnd& end)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fresh.push_back(end);
    // The bar and the quiet summary wait for the next redraw: waking the showing thread for
    // every picture costs the worker its core on a busy machine.
    if (!m_bar && !m_quiet)
        m_changed.notify_all();
}

void ConsoleProgress::bytesReceived(std::int64_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bytes += count;
}

bool ConsoleProgress::follow(DownloadWorker& worker)
{
    for (;;) {
        std::vector<LinkEnd> ended;
        bool done = false;
        int total = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait_for(lock, kRedraw, [this] { return m_finished || !m_fresh.empty(); });
            ended.assign(m_fresh.begin(), m_fresh.end());
            m_fresh.clear();
            done = m_finished;
            total = m_total;
        }
        if (Interrupted()) {
            // As the window's stop: the picture being written stays a part file, never under its
            // name, and the next run resumes it.
            worker.stopKeepingPart();
            worker.wait();
            if (m_bar)
                std::fputs("\n", stdout);
            return false;
        }
        show(ended, total);
        if (done) {
            worker.wait();
            if (m_bar)
                std::fputs("\r\x1b[K", stdout);
            return true;
        }
    }
}

void ConsoleProgress::show(const std::vector<LinkEnd>& ended, int total)
{
    m_outcomes.insert(m_outcomes.end(), ended.begin(), ended.end());
    if (m_quiet)
        return;
    if (m_bar) {
        drawBar();
        return;
    }
    const size_t before = m_outcomes.size() - ended.size();
    for (size_t i = 0; i < ended.size(); ++i) {
        const LinkEnd& end = ended[i];
        // Pictures end in any order when several are fetched at once: the count of those done.
        const std::string head = std::to_string(before + i + 1) + "/" + std::to_string(total) + " ";
        PrintOut(head + end.pictureName + (end.stored ? "  " + SizeText(static_cast<double>(end.bytes)) : "  FAILED"));
    }
    std::fflush(stdout);
}

double ConsoleProgress::bytesPerSecond()
{
    const Clock::time_point now = Clock::now();
    std::int64_t bytes = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bytes = m_bytes;
    }
    m_samples.emplace_back(now, bytes);
    while (m_samples.size() > 2 && now - m_samples.front().first > kRateWindow)
        m_samples.pop_front();
    const auto span = std::chrono::duration<double>(now - m_samples.front().first).count();
    return span > 0 ? static_cast<double>(bytes - m_samples.front().second) / span : 0;
}

void ConsoleProgress::drawBar()
{
    int total = 0;
    std::int64_t bytes = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        total = m_total;
        bytes = m_bytes;
    }
    // One line for the whole run: pictures done of all, bytes, rate and time left, as several
    // pictures run at once and no single name stands for them.
    const int done = static_cast<int>(m_outcomes.size());
    constexpr int kBarWidth = 24;
    const int filled = total > 0 ? done * kBarWidth / total : 0;
    const std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                            std::string(static_cast<size_t>(kBarWidth - filled), '-') + "]";
    std::string line = bar + " " + std::to_string(done) + "/" + std::to_string(total) + "  " +
                       SizeText(static_cast<double>(bytes)) + "  " + SizeText(bytesPerSecond()) + "/s";
    const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    if (done > 0 && done < total) {
        char left[32];
        std::snprintf(left, sizeof left, "  %.0f s left", seconds * (total - done) / done);
        line += left;
    }
    const size_t columns = static_cast<size_t>(std::max(TerminalColumns() - 1, 1));
    std::fputs(("\r" + line.substr(0, columns) + "\x1b[K").c_str(), stdout);
    std::fflush(stdout);
}

bool ConsoleProgress::summarise(const TextList& links, int skipped) const
{
    int stored = 0;
    std::int64_t bytes = 0;
    std::vector<const LinkEnd*> failed;
    for (const LinkEnd& end : m_outcomes) {
        if (end.stored) {
            ++stored;
            bytes += end.bytes;
        } else {
            failed.push_back(&end);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    char timing[64];
    std::snprintf(timing, sizeof timing, " (%s in %.1f s)", SizeText(static_cast<double>(bytes)).c_str(), seconds);
    PrintOut(std::to_string(stored) + " stored, " + std::to_string(failed.size()) + " failed, " +
             std::to_string(skipped) + " already there" + timing);
    for (const LinkEnd* end : failed) {
        const size_t k = static_cast<size_t>(end->number - 1);
        PrintErr("failed: " + end->pictureName + "  " + (k < links.size() ? RequestAddress(links[k]) : ""));
    }
    bool archivesWritten = true;
    for (const auto& [archive, error] : m_archives) {
        if (error.empty()) {
            PrintOut("archive: " + archive);
        } else {
            PrintErr("archive failed: " + error);
            archivesWritten = false;
        }
    }
    return failed.empty() && archivesWritten;
}

void ConsoleProgress::chapterArchived(const std::string& archive, const std::string& error)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_archives.emplace_back(archive, error);
}
