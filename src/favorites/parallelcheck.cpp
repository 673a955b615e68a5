// SPDX-License-Identifier: GPL-3.0-or-later
// Worker threads analyse the comics; the calling thread applies their outcomes in order.
#include "favorites/parallelcheck.h"

#include "drivers/scandriver.h"
#include "drivers/stop.h"
#include "favorites/checkcontext.h"
#include "favorites/visit.h"
#include "platform/hostgate.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

// What the sequential check reads of the main tab after a comic's analyses.
struct Outcome {
    // Only Analyse sets this, as its last step. wait and the worker read and write it under the
    // pool's lock.
    bool done = false;
    bool listedLast = false;  // the last analysis listed chapters: a visit is recorded
    TextList names;           // ChapterNames after the last analysis
    std::string url, lastUrl; // the address box and LastUrl after it
    AnalysisView shown;       // firstChapter "" when no chapter is shown
    std::string status;       // the status line after it
    StatusColour colour = StatusColour::Working;
    // The exception is stored so the calling thread can rethrow it when this comic's turn comes,
    // not when the worker hits it.
    std::exception_ptr error;
};

// Mirrors the sequential loop: one analysis, then one retry when nothing is listed, unless follow
// says the check is ending.
Outcome Analyse(CheckContext& ctx)
{
    Outcome outcome;
    try {
        outcome.listedLast = RunAnalysis(ctx);
        if (!ctx.follow() && ctx.state().ChapterNames.empty())
            outcome.listedLast = RunAnalysis(ctx);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    // The fields are captured even after an exception, so the status line and partial state of a
    // failed analysis still reach the calling thread.
    const SharedState& state = ctx.state();
    outcome.names = state.ChapterNames;
    outcome.url = ctx.urlText();
    outcome.lastUrl = state.LastUrl;
    // The chapterCount test keeps chapterText(0) off an empty list. mainTabShowing stays false
    // here and is filled in on the calling thread.
    outcome.shown = {ctx.title(), ctx.infoText(), ctx.updateText(),
                     ctx.chapterCount() > 0 ? ctx.chapterText(0) : std::string(), state.SiteCode, false};
    outcome.status = ctx.statusText();
    outcome.colour = ctx.statusColour();
    outcome.done = true;
    return outcome;
}

// The workers and what they hand back, item by item.
class CheckPool {
public:
    CheckPool(MainView& view, const std::vector<FavoriteItem>& items, int jobs) : m_items(items)
    {
        m_outcomes.resize(items.size());
        m_started.assign(items.size(), false);
        for (const FavoriteItem& item : items)
            m_hosts.push_back(HostOfUrl(item.address));
        // The password is handed on only when a login user is set.
        const std::string password = view.loginUser().empty() ? std::string() : view.loginPassword();
        // jobs of 0 or less becomes 1, and more jobs than items becomes the item count. The clamp
        // needs at least one item, which the caller guarantees.
        const int count = std::clamp(jobs, 1, static_cast<int>(items.size()));
        for (int i = 0; i < count; ++i)
            m_contexts.push_back(std::make_unique<CheckContext>(view, password, m_gate));
        // Threads start only after every context is built, so m_contexts never grows while a
        // worker holds a pointer into it.
        for (auto& context : m_contexts)
            m_threads.emplace_back([this, ctx = context.get()] { work(*ctx); });
    }

    // Quit is set under the lock, every waiter is woken, and each context is abandoned so a
    // running request breaks off. Only then are the threads joined, since without the abandon a
    // join could wait out a whole request.
    ~CheckPool()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_quit = true;
        }
        m_changed.notify_all();
        for (auto& context : m_contexts)
            context->abandon();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    CheckPool(const CheckPool&) = delete;
    CheckPool& operator=(const CheckPool&) = delete;

    // The outcome of item `index` once it is there; nothing when the check ends first.
    std::optional<Outcome> wait(int index, MainView& view)
    {
        // The wait polls every 10 ms and releases the lock before processMessages, so workers can
        // store outcomes while the window stays responsive. The slot is moved out, so each index
        // may be waited for only once.
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(m_lock);
                Outcome& outcome = m_outcomes[static_cast<size_t>(index)];
                if (!outcome.done)
                    m_changed.wait_for(guard, std::chrono::milliseconds(10));
                if (outcome.done)
                    return std::move(outcome);
            }
            if (view.state().Ending())
                return std::nullopt;
            view.processMessages();
        }
    }

private:
    // The next comic in the check's order whose host no other worker is on; false when none is left.
    bool take(CheckContext& ctx, int& index)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        for (;;) {
            if (m_quit)
                return false;
            bool left = false;
            // The highest unstarted index whose host is free is taken. Example: with hosts A, A,
            // B, A for items 0 to 3, the first worker takes 3, the second takes 2, and a third
            // waits because 1 and 0 are on busy host A.
            for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i) {
                if (m_started[static_cast<size_t>(i)])
                    continue;
                left = true;
                if (m_busyHosts.count(m_hosts[static_cast<size_t>(i)]))
                    continue;
                m_started[static_cast<size_t>(i)] = true;
                m_busyHosts.insert(m_hosts[static_cast<size_t>(i)]);
                index = i;
                return true;
            }
            // Every item has started, so this worker is done. Otherwise the remaining items only
            // wait for a busy host.
            if (!left)
                return false;
            m_changed.wait_for(guard, std::chrono::milliseconds(10));
            // follow may disconnect the client, so it runs without holding the pool's lock.
            guard.unlock();
            const bool ending = ctx.follow();
            guard.lock();
            if (ending)
                return false;
        }
    }

    void work(CheckContext& ctx)
    {
        int index = 0;
        // follow is tested before every take, so a closed window stops a worker between comics.
        while (!ctx.follow() && take(ctx, index)) {
            ctx.startComic(m_items[static_cast<size_t>(index)].address);
            Outcome outcome = Analyse(ctx);
            {
                // The outcome is stored and the host freed under one lock, so take never sees a
                // host freed before the outcome is there. notify_all then wakes both wait and
                // take.
                std::lock_guard<std::mutex> guard(m_lock);
                m_outcomes[static_cast<size_t>(index)] = std::move(outcome);
                m_busyHosts.erase(m_hosts[static_cast<size_t>(index)]);
            }
            m_changed.notify_all();
        }
    }

    // A reference: the caller's vector must outlive the pool.
    const std::vector<FavoriteItem>& m_items;
    std::vector<std::string> m_hosts;
    HostGate m_gate;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Outcome> m_outcomes;
    std::vector<bool> m_started;
    std::set<std::string> m_busyHosts;
    // m_quit, m_started, m_busyHosts and m_outcomes are read and written only under m_lock.
    bool m_quit = false;
    std::vector<std::unique_ptr<CheckContext>> m_contexts;
    std::vector<std::thread> m_threads;
};

// The busy state for the whole check, ended on every way out.
class BusyCheck {
public:
    // The busy state is set on construction and cleared in the destructor, whether the check
    // returns or throws.
    explicit BusyCheck(MainView& view) : m_view(view) { m_view.setBusy(true); }
    ~BusyCheck() { m_view.setBusy(false); }
    BusyCheck(const BusyCheck&) = delete;
    BusyCheck& operator=(const BusyCheck&) = delete;

private:
    MainView& m_view;
};

} // namespace

bool CheckFavoritesInParallel(MainView& view, FavoritesView& favorites, BookmarkStore& store,
                              const std::vector<FavoriteItem>& items, int jobs)
{
    SharedState& state = view.state();
    BeginOperation(state);
    // An empty list returns before any busy state or pool is made, which also keeps the pool's
    // clamp valid.
    if (items.empty())
        return true;
    // busy is declared before pool, so the pool is destroyed first: the workers are joined before
    // the busy state is cleared.
    const BusyCheck busy(view);
    CheckPool pool(view, items, jobs);
    const int count = static_cast<int>(items.size());
    for (int index = count - 1; index >= 0; --index) {
        const FavoriteItem& item = items[static_cast<size_t>(index)];
        favorites.selectFavorite(index);
        if (state.Ending())
            return false;
        view.setUrlText(item.address);
        std::optional<Outcome> outcome = pool.wait(index, view);
        if (!outcome || state.Ending())
            return false;
        // Rethrowing leaves the function, and the pool's destructor then abandons and joins the
        // other workers.
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        view.setUrlText(outcome->url);
        view.setStatus(outcome->status, outcome->colour);
        AnalysisView shown = outcome->shown;
        shown.mainTabShowing = view.mainTabSelected();
        // A listed last analysis gets the visit record that AnalyseComic's RecordVisit writes in
        // the sequential check.
        if (outcome->listedLast) {
            std::string previous;
            state.InFavorites = store.RefreshBookmark(outcome->url, false, previous, shown, TodayText());
        }
        if (!RecordCheckedComic(favorites, store, items, index, outcome->names, outcome->lastUrl,
                                [&] { return shown; }))
            continue;
        // New chapters are counted only for comics whose bookmark RecordCheckedComic refreshed.
        if (const int fresh = NewChapterCount(outcome->names, item.lastname))
            favorites.newChaptersFound(BookmarkTitle(shown), fresh);
    }
    return true;
}
