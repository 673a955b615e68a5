// SPDX-License-Identifier: GPL-3.0-or-later
// The page decoder's worker loop and its small cache of decoded pages.
#include "pagedecoder.h"

#include "reading/chapterpages.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pages wanted around the one shown, most urgent first.
constexpr int kAround[] = {0, 1, 2, -1};

} // namespace

PageDecoder::PageDecoder(std::unique_ptr<ChapterPages> pages, QObject* parent)
    : QObject(parent), m_pages(std::move(pages))
{
    m_thread = std::thread([this] { run(); });
}

PageDecoder::~PageDecoder()
{
    {
        std::lock_guard lock(m_mutex);
        m_abort = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void PageDecoder::show(int page, const PageTarget& target)
{
    m_current = page;
    m_target = target;
    schedule();
    trim();
}

const DecodedPage* PageDecoder::ready(int page) const
{
    const DecodedPage* found = kept(page);
    return found && found->target == m_target ? found : nullptr;
}

const DecodedPage* PageDecoder::kept(int page) const
{
    const auto it = m_cache.find(page);
    return it == m_cache.end() ? nullptr : &it->second;
}

bool PageDecoder::wanted(int page) const
{
    return std::any_of(std::begin(kAround), std::end(kAround), [&](int step) { return m_current + step == page; });
}

void PageDecoder::schedule()
{
    std::deque<Job> jobs;
    for (int step : kAround) {
        const int page = m_current + step;
        if (page >= 0 && page < int(m_pages->count()) && !ready(page))
            jobs.emplace_back(page, m_target);
    }
    {
        std::lock_guard lock(m_mutex);
        // A page the worker is decoding for this target already is not asked for twice.
        std::erase_if(jobs, [&](const Job& job) { return std::find(m_running.begin(), m_running.end(), job) != m_running.end(); });
        m_queue = std::move(jobs);
    }
    m_wake.notify_one();
}

void PageDecoder::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_abort || !m_queue.empty(); });
            if (m_abort)
                return;
            job = m_queue.front();
            m_queue.pop_front();
            m_running.push_back(job);
        }
        DecodedPage decoded = DecodePage(m_pages->bytes(size_t(job.first)), job.second);
        {
            std::lock_guard lock(m_mutex);
            if (m_abort)
                return;
        }
        // Queued to this object: a call still waiting when the decoder is destroyed is dropped.
        QMetaObject::invokeMethod(
            this, [this, page = job.first, decoded = std::move(decoded)]() mutable { deliver(page, std::move(decoded)); },
            Qt::QueuedConnection);
    }
}

void PageDecoder::deliver(int page, DecodedPage decoded)
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find(m_running.begin(), m_running.end(), Job(page, decoded.target));
        if (it != m_running.end())
            m_running.erase(it);
    }
    const bool current = decoded.target == m_target;
    // A page of an older target only stands in for a page wanted now until the new one comes.
    if (!current && (ready(page) || !wanted(page)))
        return;
    m_cache[page] = std::move(decoded);
    trim();
    if (current)
        emit pageReady(page);
}

void PageDecoder::trim()
{
    while (int(m_cache.size()) > kKept) {
        // The page farthest from the one shown goes first.
        auto farthest = std::max_element(m_cache.begin(), m_cache.end(), [this](const auto& a, const auto& b) {
            return std::abs(a.first - m_current) < std::abs(b.first - m_current);
        });
        m_cache.erase(farthest);
    }
}
