// SPDX-License-Identifier: GPL-3.0-or-later
// ReadingPlaces in a line file: a header line, then "page<TAB>n<TAB>path" from the least recently
// used chapter on, and "rtl<TAB>folder" for each comic read right to left.
#include "reading/readingplaces.h"

#include "platform/files.h"
#include "reading/linefield.h"
#include "settings/datafolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The first line must equal this text exactly, or Parse rejects the whole file and load leaves
// memory as it was.
constexpr std::string_view kHeader = "# inkreel reading places 1";

// Makes "/a/b/" and "/a/b" one key; a lone "/" is kept as it is, and "" stays empty, which both
// setters refuse.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Every separator starts a new part, so "a\t\tb" gives "a", "", "b" and text ending in the
// separator gives an empty last part. The result is never empty, which Parse relies on when it
// reads lines.front().
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // A count of npos makes substr take the rest of the text.
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// from_chars accepts a leading "-" but no "+", so "-3" parses and is then refused by the sign
// check, while "+3" and "3x" fail outright; a value beyond int range comes back as an error and
// also gives nothing.
std::optional<int> Page(std::string_view text)
{
    int page = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || page < 0)
        return std::nullopt;
    return page;
}

struct Parsed {
    std::vector<std::pair<std::string, int>> pages; // least recently used first
    std::map<std::string, bool> rightToLeft;
};

// Any bad line rejects the whole file rather than keeping part of it; blank lines, such as the one
// after the final newline, are skipped.
std::optional<Parsed> Parse(const std::string& text)
{
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.front() != kHeader)
        return std::nullopt;
    Parsed parsed;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::vector<std::string_view> fields = Split(lines[i], '\t');
        // The path is always the last field and is unescaped before the kind of line is checked,
        // so a bad escape fails a line of either kind.
        std::optional<std::string> path = UnescapeField(fields.back());
        if (!path || path->empty())
            return std::nullopt;
        if (fields.size() == 3 && fields[0] == "page") {
            const std::optional<int> page = Page(fields[1]);
            if (!page)
                return std::nullopt;
            parsed.pages.emplace_back(std::move(*path), *page);
        } else if (fields.size() == 2 && fields[0] == "rtl") {
            parsed.rightToLeft[std::move(*path)] = true;
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

// 500 chapters take some 100 KiB; a file far larger than that is no file of ours.
constexpr long long kFileCap = 16ll << 20;

// The size is checked twice: fstat refuses a file already over kFileCap, and the running total
// refuses one that grew past it while being read. Only reaching the end (read returning 0) counts
// as whole; a read error gives nothing, and EINTR is retried.
std::optional<std::string> ReadWhole(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    struct stat info {};
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kFileCap;
    char buffer[65536];
    while (whole) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || text.size() + static_cast<size_t>(n) > static_cast<size_t>(kFileCap)) {
            whole = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return whole ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

} // namespace

ReadingPlaces::ReadingPlaces(std::string file) : m_file(std::move(file))
{
    load();
}

std::string ReadingPlaces::DefaultFile()
{
    return DataFolder() + "/inkreel.reading";
}

bool ReadingPlaces::load()
{
    // A failed save left changes only in memory; reading the file now would drop them, so it is
    // not read until a save succeeds.
    if (m_unsaved)
        return false;
    const std::optional<std::string> text = ReadWhole(m_file);
    std::optional<Parsed> parsed = text ? Parse(*text) : std::nullopt;
    if (!parsed)
        return false;
    m_pages.clear();
    m_used = 0;
    // Orders of use run 1..n in file order, least recent first; a path listed twice keeps the page
    // and order of its later line.
    for (auto& [path, page] : parsed->pages)
        m_pages[std::move(path)] = {++m_used, page};
    m_rightToLeft = std::move(parsed->rightToLeft);
    // The file may list more than kKept chapters, so it is trimmed here as well.
    dropOldest();
    return true;
}

void ReadingPlaces::dropOldest()
{
    // Each pass scans the whole map for the smallest order of use; after a load has trimmed, one
    // new chapter pushes out only one old one.
    while (m_pages.size() > kKept) {
        m_pages.erase(std::min_element(m_pages.begin(), m_pages.end(), [](const auto& a, const auto& b) {
            return a.second.first < b.second.first;
        }));
    }
}

int ReadingPlaces::lastPage(const std::string& chapterPath) const
{
    const auto found = m_pages.find(WithoutTrailingSlash(chapterPath));
    return found == m_pages.end() ? 0 : found->second.second;
}

bool ReadingPlaces::setLastPage(const std::string& chapterPath, int page)
{
    const std::string path = WithoutTrailingSlash(chapterPath);
    if (path.empty())
        return false;
    // Takes in what other readers saved so this write does not throw it away; when loading fails,
    // the change goes onto what memory holds.
    load();
    // A negative page is stored as 0; the new order of use is above every other, so this chapter
    // becomes the most recent.
    m_pages[path] = {++m_used, std::max(page, 0)};
    dropOldest();
    // A failure sets m_unsaved, which keeps later loads from overwriting memory until a save
    // succeeds.
    m_unsaved = !save();
    return !m_unsaved;
}

bool ReadingPlaces::rightToLeft(const std::string& comicFolder) const
{
    return m_rightToLeft.contains(WithoutTrailingSlash(comicFolder));
}

bool ReadingPlaces::setRightToLeft(const std::string& comicFolder, bool on)
{
    const std::string folder = WithoutTrailingSlash(comicFolder);
    if (folder.empty())
        return false;
    load();
    if (on)
        m_rightToLeft[folder] = true;
    else
        m_rightToLeft.erase(folder);
    m_unsaved = !save();
    return !m_unsaved;
}

bool ReadingPlaces::save() const
{
    // Entries are sorted by order of use so the file lists least recent first, which load reads
    // back as rising order; only this ranking is written, not the numbers.
    std::vector<const decltype(m_pages)::value_type*> byUse;
    for (const auto& entry : m_pages)
        byUse.push_back(&entry);
    std::sort(byUse.begin(), byUse.end(), [](auto a, auto b) { return a->second.first < b->second.first; });

    std::string text(kHeader);
    text += '\n';
    for (const auto* entry : byUse)
        text += "page\t" + std::to_string(entry->second.second) + "\t" + EscapeField(entry->first) + "\n";
    // Only folders switched on are in the map, so each gets a line with no value.
    for (const auto& [folder, on] : m_rightToLeft)
        text += "rtl\t" + EscapeField(folder) + "\n";
    try {
        // The data folder may not exist yet when the reader runs before the program ever did.
        std::error_code ignored;
        // Its error is ignored; whether the save counts as done rests on ReplaceFile alone.
        std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), ignored);
        files::ReplaceFile(m_file, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
