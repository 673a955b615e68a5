// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli favorites: the bookmark store and the update check, as the favorites tab runs them.
#include "cli/analysisstep.h"
#include "cli/newchapters.h"
#include "cli/output.h"
#include "cli/session.h"
#include "favorites/favoritelist.h"
#include "favorites/parallelcheck.h"
#include "favorites/visit.h"
#include "platform/filelock.h"
#include "settings/datafolder.h"
#include "sites/sites.h"
#include "sites/sitetable.h"
#include "text/codepage.h"

#include <algorithm>
#include <optional>

namespace {

// The items in the order the favorites tab shows them after a reload.
std::vector<FavoriteItem> ShownFavorites(const BookmarkStore& store)
{
    std::vector<FavoriteItem> items = store.FillFavorites();
    DefaultFavoriteOrder(items);
    return items;
}

void PrintFavorites(const std::vector<FavoriteItem>& items, bool json)
{
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const FavoriteItem& item : items)
            list.push_back({{"title", Utf8(item.title)},
                            {"url", Utf8(item.address)},
                            {"latest", Utf8(item.lastname)},
                            {"marked", item.isupdate == "1"}});
        PrintJson(list);
        return;
    }
    for (const FavoriteItem& item : items)
        PrintOut(std::string(item.isupdate == "1" ? "*" : " ") + "\t" + item.title + "\t" + item.lastname + "\t" +
                 item.address);
}

// The address a record of what the user typed is kept under: as typed when a record has it,
// else as the analysis would rewrite it.
std::string RecordAddress(const BookmarkStore& store, const std::string& typed, const Settings& settings)
{
    if (store.RememberedChapter(typed))
        return typed;
    std::string address = ApplyAliases(NormalizeAddress(typed));
    std::vector<std::string> ignored;
    PrepareSite(RecognizeSite(address), address, settings.ctcset, settings.uid, "", ignored);
    return address;
}

} // namespace

int FavoritesListCommand(const CommandOptions& options)
{
    PrintFavorites(ShownFavorites(UserBookmarks()), options.json);
    return 0;
}

int FavoritesAddCommand(const CommandOptions& options)
{
    const auto view = ViewFor(options);
    if (const int code = Analyse(*view, options.url))
        return code;
    EnsureDataFolder(DataFolder());
    BookmarkStore store = UserBookmarks();
    store.AddBookmark(view->state().LastUrl, ShownAnalysis(*view), TodayText());
    PrintOut("added: " + view->title() + "\t" + view->state().LastUrl);
    return 0;
}

int FavoritesRemoveCommand(const CommandOptions& options)
{
    BookmarkStore store = UserBookmarks();
    const std::string address = RecordAddress(store, codepage::Utf8ToGbk(options.url), LoadUserSettings());
    if (!store.RememberedChapter(address)) {
        PrintErr("inkreel-cli: not a favorite: " + address);
        return kFailedExit;
    }
    store.RemoveBookmark(address);
    PrintOut("removed: " + address);
    return 0;
}

int FavoritesCheckCommand(const CommandOptions& options)
{
    // Two runs that download must not overlap; the lock goes with the process, however it ends.
    std::optional<FileLock> running;
    if (options.downloadNew) {
        EnsureDataFolder(DataFolder());
        running.emplace(RunLockPath(), FileLock::Mode::Try);
        if (!running->held()) {
            PrintErr(running->busy() ? "inkreel-cli: another run is checking the favorites (" + RunLockPath() + ")"
                                     : "inkreel-cli: cannot lock " + RunLockPath());
            return kFailedExit;
        }
    }
    const auto view = ViewFor(options);
    BookmarkStore store = UserBookmarks();
    const std::vector<FavoriteItem> items = ShownFavorites(store);
    std::vector<std::string> titles;
    for (const FavoriteItem& item : items)
        titles.push_back(item.title);
    view->setFavoriteTitles(titles);
    // The check runs from the favorites tab: the analyses refresh the records but record no visit.
    view->setMainTab(false);
    if (!CheckFavoritesInParallel(*view, *view, store, items))
        return kInterruptedExit;
    std::vector<FavoriteItem> marked = ShownFavorites(store);
    std::erase_if(marked, [](const FavoriteItem& item) { return item.isupdate != "1"; });
    if (!options.downloadNew) {
        PrintFavorites(marked, options.json);
        return ExitCode(*view, 0);
    }
    int stored = 0, failed = 0;
    for (const FavoriteItem& item : marked) {
        // Each comic on a fresh view, on the settings the check read; the password is asked once
        // in the run, and only when a site needs it.
        const NewChapters result = DownloadNewChapters(
            item, options, store,
            MakeView(view->settings(), options.proxy, std::function<std::string()>([&view] {
                         return view->loginPassword();
                     })));
        stored += result.stored;
        failed += result.failed ? std::max(result.found - result.stored, 1) : 0;
        if (result.interrupted) {
            RecordRun(kInterruptedExit, "interrupted");
            return kInterruptedExit;
        }
    }
    const int code = failed ? kFailedExit : 0;
    RecordRun(code, std::to_string(marked.size()) + " comics with news, " + std::to_string(stored) +
                        " new chapters stored, " + std::to_string(failed) + " failed");
    return code;
}
