// SPDX-License-Identifier: GPL-3.0-or-later
// The new chapters of a favorite, downloaded chapter by chapter on the download command's routine.
#include "cli/newchapters.h"

#include "cli/analysisstep.h"
#include "cli/output.h"
#include "favorites/visit.h"
#include "platform/files.h"
#include "settings/datafolder.h"

#include <ctime>
#include <fstream>

std::string RunLockPath()
{
    return DataFolder() + "/inkreel-follow.lock";
}

namespace {

std::string LastRunPath()
{
    return DataFolder() + "/follow-last-run";
}

} // namespace

// The stamp is local wall-clock time, and the file is replaced rather than appended to, so it only
// ever holds the latest run.
void RecordRun(int code, const std::string& summary)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    try {
        files::ReplaceFile(LastRunPath(), std::string(when) + ", exit " + std::to_string(code) + ": " + summary + "\n");
    } catch (const std::exception&) {
        // The run's own result stands; only "follow status" misses it.
    }
}

std::string LastRun()
{
    // A missing or unreadable file leaves the stream failed, so getline leaves `line` empty and ""
    // is returned.
    std::ifstream in(LastRunPath());
    std::string line;
    std::getline(in, line);
    return line;
}

namespace {

// A non-empty `why` wins over the counts. With found 3 and stored 2 the line ends "2 of 3 new
// chapters stored, 1 failed"; found 1 and stored 1 gives the singular "1 new chapter stored".
void Summarise(const FavoriteItem& item, const NewChapters& result, const std::string& why)
{
    std::string line = item.title + ": ";
    if (!why.empty())
        line += why;
    else if (result.found == 0)
        line += "no new chapter to download";
    else if (result.stored == result.found)
        line += std::to_string(result.stored) + " new chapter" + (result.found == 1 ? "" : "s") + " stored";
    else
        line += std::to_string(result.stored) + " of " + std::to_string(result.found) + " new chapters stored, " +
                std::to_string(result.found - result.stored) + " failed";
    PrintOut(line);
}

} // namespace

NewChapters DownloadNewChapters(const FavoriteItem& item, const CommandOptions& options, BookmarkStore& store,
                                std::unique_ptr<ConsoleView> view)
{
    NewChapters result;
    const int analysed = Analyse(*view, Utf8(item.address));
    // An interrupted analysis returns at once with no summary line and nothing recorded.
    if (analysed == kInterruptedExit) {
        result.interrupted = true;
        return result;
    }
    if (analysed != 0) {
        result.failed = true;
        Summarise(item, result, "analysis failed");
        return result;
    }
    // Ticks are cleared first so that, after TickNewChapters, the ticked rows are exactly the new
    // chapters.
    view->clearTicks();
    TickNewChapters(*view, store);
    std::vector<int> fresh; // newest first, as listed
    for (int i = 0; i < view->chapterCount(); ++i) {
        if (view->isTicked(i))
            fresh.push_back(i);
    }
    result.found = static_cast<int>(fresh.size());
    std::string seen;
    bool unbroken = true; // every new chapter up to this one is stored
    // Walking `fresh` backwards downloads the oldest new chapter first.
    for (auto chapter = fresh.rbegin(); chapter != fresh.rend(); ++chapter) {
        // Each chapter is downloaded alone: only its row is ticked, and AllLinks is emptied so it
        // holds nothing from the chapter before.
        view->clearTicks();
        view->tickChapter(*chapter);
        view->state().AllLinks.clear();
        const int code = DownloadTicked(*view, options);
        if (code == kInterruptedExit) {
            result.interrupted = true;
            // Chapters after the interruption are neither tried nor counted as failed.
            break;
        }
        if (code == 0) {
            ++result.stored;
            // `seen` only advances while no earlier chapter failed. With fresh = {0, 1, 2}, the
            // order is 2, 1, 0; if 1 fails, `seen` stays at chapter 2's text even though 0 is
            // stored and counted.
            if (unbroken)
                seen = view->chapterText(*chapter);
        } else {
            unbroken = false;
            result.failed = true;
        }
    }
    // Whatever was stored is recorded even after an interruption, but the third argument is then
    // false, as it is after any failure.
    if (!seen.empty())
        store.RecordSeen(item.address, seen, unbroken && !result.interrupted, TodayText());
    // An interrupted run prints no summary.
    if (!result.interrupted)
        Summarise(item, result, "");
    return result;
}
