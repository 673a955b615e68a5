// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites file and its two normalisers.
#include "favorites/bookmarkstore.h"

#include "sites/sites.h"
#include "text/errors.h"
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "text/gbk.h"
#include "text/replace.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace {

// Creates one folder level with owner-only permissions; a folder that already exists is accepted,
// and any other mkdir failure becomes a FileError with the system message.
void EnsureFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError("Cannot create folder " + folder + ": " + std::strerror(errno));
}

} // namespace

BookmarkStore::BookmarkStore(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

std::string BookmarkStore::path() const
{
    return m_dataFolder + "/inkreel.bookmark";
}

std::string BookmarkStore::lockPath() const
{
    return m_dataFolder + "/inkreel.bookmark.lock";
}

std::string BookmarkTitle(const AnalysisView& view)
{
    return FindSite(view.siteCode).titleIsCollection ? view.firstChapter : view.title;
}

namespace {

// The keys every analysis rewrites, then those of a visit.
std::vector<IniEntry> InfoEntries(const std::string& address, const AnalysisView& view)
{
    // State and update are normalised before writing, so records from different sites share one
    // wording and one date form.
    return {{address, "title", BookmarkTitle(view)},
            {address, "state", NormalizeState(view.info)},
            {address, "update", NormalizeDate(view.update)}};
}

void AddVisit(std::vector<IniEntry>& entries, const std::string& address, const AnalysisView& view,
              const std::string& today)
{
    // A visit records the date, the newest chapter seen and isupdate "0", which clears a mark.
    entries.push_back({address, "lasttime", today});
    entries.push_back({address, "lastname", view.firstChapter});
    entries.push_back({address, "isupdate", "0"});
}

} // namespace

void BookmarkStore::AddBookmark(const std::string& address, const AnalysisView& view, const std::string& today)
{
    // The folder is made before locking because the lock file lives inside it.
    EnsureFolder(m_dataFolder);
    std::vector<IniEntry> entries = InfoEntries(address, view);
    AddVisit(entries, address, view, today);
    const FileLock lock(lockPath(), FileLock::Mode::Wait);
    IniFile(path()).writeStrings(entries);
}

void BookmarkStore::RemoveBookmark(const std::string& address)
{
    const FileLock lock(lockPath(), FileLock::Mode::Wait);
    IniFile(path()).eraseSection(address);
}

bool BookmarkStore::RefreshBookmark(const std::string& address, bool mark, std::string& previous,
                                    const AnalysisView& view, const std::string& today)
{
    IniFile file(path());
    // A first read without the lock lets an address with no record return at once, without waiting
    // on another writer.
    if (file.read().keyNames(address).empty())
        return false;
    // Read again under the lock: another process may have changed the file meanwhile.
    const FileLock lock(lockPath(), FileLock::Mode::Wait);
    const IniContents stored = file.read();
    if (stored.keyNames(address).empty())
        return false;
    previous = stored.readString(address, "lastname", "");
    std::vector<IniEntry> entries = InfoEntries(address, view);
    // A visit is added only for an unmarked refresh while the main tab shows; a marked refresh
    // writes isupdate "1" and keeps the stored lasttime and lastname.
    if (!mark && view.mainTabShowing)
        AddVisit(entries, address, view, today);
    if (mark)
        entries.push_back({address, "isupdate", "1"});
    file.writeStrings(entries);
    return true;
}

bool BookmarkStore::RecordSeen(const std::string& address, const std::string& newest, bool allStored,
                               const std::string& today)
{
    IniFile file(path());
    // Same two-step check as RefreshBookmark: an early return without the lock, then a confirming
    // read under it.
    if (file.read().keyNames(address).empty())
        return false;
    const FileLock lock(lockPath(), FileLock::Mode::Wait);
    if (file.read().keyNames(address).empty())
        return false;
    // isupdate stays "1" when not every new chapter was stored, so the record keeps showing as
    // updated.
    file.writeStrings({{address, "lasttime", today}, {address, "lastname", newest},
                       {address, "isupdate", allStored ? "0" : "1"}});
    return true;
}

std::optional<std::string> BookmarkStore::RememberedChapter(const std::string& address) const
{
    const IniContents stored = IniFile(path()).read();
    if (stored.keyNames(address).empty())
        return std::nullopt;
    return stored.readString(address, "lastname", "");
}

std::vector<FavoriteItem> BookmarkStore::FillFavorites() const
{
    const IniContents file = IniFile(path()).read();
    std::vector<FavoriteItem> items;
    for (const std::string& section : file.sectionNames()) {
        FavoriteItem item;
        item.title = file.readString(section, "title", "");
        item.state = file.readString(section, "state", "");
        item.update = file.readString(section, "update", "");
        item.lasttime = file.readString(section, "lasttime", "");
        item.lastname = file.readString(section, "lastname", "");
        item.address = section;
        // isupdate defaults to "0", so a record without the key counts as unmarked; the other
        // fields default to empty.
        item.isupdate = file.readString(section, "isupdate", "0");
        items.push_back(std::move(item));
    }
    return items;
}

std::string NormalizeState(const std::string& text)
{
    // A state text is mapped only when it equals an entry exactly; anything else, such as a known
    // word with extra text around it, is returned unchanged.
    static const std::pair<std::string, std::string> table[] = {
        {Gbk("连载"), Gbk("连载中")},   {Gbk("未完结"), Gbk("连载中")}, {Gbk("未完"), Gbk("连载中")},
        {Gbk("未完待续"), Gbk("连载中")}, {Gbk("完结"), Gbk("已完结")},   {Gbk("完结篇"), Gbk("已完结")},
        {Gbk("已完"), Gbk("已完结")},   {Gbk("结漫画"), Gbk("已完结")}, {Gbk("未知"), Gbk("未定义")},
    };
    for (const auto& [from, to] : table) {
        if (text == from)
            return to;
    }
    return text;
}

std::string NormalizeDate(const std::string& text)
{
    std::string date = text;
    // Keeps the text up to and including the first blank, which is removed next, so a time after
    // the date is dropped; a blank at position 0 cuts nothing.
    const size_t blank = date.find(' ');
    if (blank != std::string::npos && blank >= 1)
        date.resize(blank + 1);
    ReplaceAll(date, " ", "");
    ReplaceAll(date, ".", "-");
    ReplaceAll(date, "/", "-");
    ReplaceAll(date, Gbk("年"), "-");
    ReplaceAll(date, Gbk("月"), "-");
    ReplaceAll(date, Gbk("日"), "");
    // The "-|" end mark gives the day a trailing dash, so a one-digit month or day matches "-d-"
    // and gains its zero; example: "2024.3.5" becomes "2024-3-5-|", then "2024-03-05-|", then
    // "2024-03-05".
    date += "-|";
    for (int pass = 0; pass < 2; ++pass) {
        for (char digit = '1'; digit <= '9'; ++digit) {
            const std::string from = std::string("-") + digit + "-";
            ReplaceAll(date, from, std::string("-0") + digit + "-");
            if (digit == '6')
                ReplaceAll(date, from, std::string("-0") + digit + "-");
        }
    }
    ReplaceAll(date, "-|", "");
    // 未知 ("unknown") passes the replacements unchanged and is stored as 0000-00-00.
    if (date == Gbk("未知"))
        return "0000-00-00";
    return date;
}

std::string TodayText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm, so the conversion does not share the static result
    // std::localtime uses.
    localtime_r(&now, &local);
    char buffer[16];
    // "yyyy-mm-dd" takes 10 characters plus the terminator, inside the 16-byte buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}
