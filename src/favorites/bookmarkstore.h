// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites file: one record per comic, keyed by the address of its index page.
#pragma once

#include <optional>
#include <string>
#include <vector>

// What a record is written from: the main tab after the last analysis. Texts are GBK.
struct AnalysisView {
    std::string title;        // caption of the title panel
    std::string info;         // serial state panel
    std::string update;       // update date panel
    std::string firstChapter; // entry 0 of the chapter list, the newest chapter
    int siteCode = -1;
    bool mainTabShowing = true;
};

// One record as listed in the favorites view.
struct FavoriteItem {
    std::string title, state, update, lasttime, lastname, address, isupdate;
};

// Every change re-reads the file and writes only its own keys under an exclusive lock on
// "inkreel.bookmark.lock" beside it, so the window and a command-line run may change it at once.
class BookmarkStore {
public:
    // `dataFolder` is created (one level) by AddBookmark only.
    explicit BookmarkStore(std::string dataFolder);

    // Writes a full record for the analysis under `address`, overwriting key by key.
    // Throws FileError when the folder or file cannot be written.
    void AddBookmark(const std::string& address, const AnalysisView& view, const std::string& today);
    // Erases the record. Throws FileError when the file cannot be written.
    void RemoveBookmark(const std::string& address);
    // Looks the address up. When found: `previous` gets the stored lastname, title, state and
    // update are rewritten, a visit (main tab, no mark) or the mark is recorded, and true is
    // returned (InFavorites). When not found: nothing is written, `previous` stays, false.
    bool RefreshBookmark(const std::string& address, bool mark, std::string& previous,
                         const AnalysisView& view, const std::string& today);
    // After new chapters were stored: `newest` becomes the record's lastname, with today's visit;
    // the mark is cleared only when `allStored`. False (nothing written) when the address has no
    // record. Throws FileError as AddBookmark.
    bool RecordSeen(const std::string& address, const std::string& newest, bool allStored, const std::string& today);
    // Every record, in file order.
    std::vector<FavoriteItem> FillFavorites() const;
    // The stored lastname of the record of `address` (empty when the key is missing), read
    // without writing anything; nothing when the address has no record. A missing file has none.
    std::optional<std::string> RememberedChapter(const std::string& address) const;

    std::string path() const;
    std::string lockPath() const;

private:
    std::string m_dataFolder;
};

std::string NormalizeState(const std::string& text);
std::string NormalizeDate(const std::string& text);
// Today's local date as "yyyy-mm-dd".
std::string TodayText();
// The stored title: the first chapter entry for the gallery-like sites, else the title panel.
std::string BookmarkTitle(const AnalysisView& view);
