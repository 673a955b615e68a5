// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter pages from a CBZ archive: its picture entries that are safe to show, read in memory.
#include "reading/archivepages.h"

#include "reading/comicinfotext.h"
#include "reading/pagefiles.h"
#include "text/asciicase.h"
#include "text/errors.h"

#include <algorithm>

namespace {

// ComicInfo.xml holds a few short texts and one line per page.
constexpr size_t kComicInfoCap = size_t{1} << 20;

// Only ASCII letters count, so "C:x" and "c:x" are drives but a non-ASCII first byte is not.
bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Resource forks that macOS archivers add under __MACOSX/ carry the pictures' names but are no
// pictures.
bool IsMacResourceFork(std::string_view name)
{
    return name.starts_with("__MACOSX/");
}

ZipReader OpenArchive(const std::string& archive)
{
    // ZipReader reports failures as FileError; turning them into ReadError with the same text
    // means the constructor throws only the error that ChapterPages::Open documents.
    try {
        return ZipReader(archive);
    } catch (const FileError& error) {
        throw ReadError(error.what());
    }
}

} // namespace

bool LeavesArchive(std::string_view name)
{
    // "\" counts as a separator just as "/" does, so "\x" and "a\..\b" are caught too.
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return true;
    if (name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':')
        return true;
    // Walks the parts between separators. For "a/../b" it checks "a", then "..", and returns true.
    // "a..b" is one part and passes. The `<=` bound lets the part after the last separator be
    // checked, so "a/.." is caught.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

ArchivePages::ArchivePages(const std::string& archive) : ChapterPages(archive), m_zip(OpenArchive(archive))
{
    std::vector<ZipReader::Entry> pages;
    bool infoRead = false;
    // Entries are taken by reference so that page entries can be moved into `pages` rather than
    // copied.
    for (ZipReader::Entry& entry : m_zip.entries()) {
        if (entry.folder || LeavesArchive(entry.name))
            continue;
        // The test only matches a ComicInfo.xml at the archive root, in any case. If a read fails
        // or exceeds kComicInfoCap, infoRead stays false, so a later entry of that name is still
        // tried.
        if (EqualsIgnoringAsciiCase(entry.name, "ComicInfo.xml")) {
            std::string xml;
            if (!infoRead && m_zip.read(entry.index, kComicInfoCap, xml)) {
                infoRead = true;
                ComicInfoText info = ReadComicInfoText(xml);
                m_series = std::move(info.series);
                m_title = std::move(info.title);
            }
            continue;
        }
        // Entries over kPageByteCap are left out here by their declared size. bytes() applies the
        // same cap again when reading.
        if (IsPageName(entry.name) && !IsMacResourceFork(entry.name) && entry.size <= kPageByteCap)
            pages.push_back(std::move(entry));
    }
    if (pages.empty())
        throw ReadError("Cannot open the chapter \"" + archive + "\": the archive holds no picture");
    // stable_sort keeps the archive's own order among entries whose names are identical.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const ZipReader::Entry& a, const ZipReader::Entry& b) { return NameBefore(a.name, b.name); });
    // Both vectors are filled in one pass, so m_names[i] and m_entries[i] describe the same page.
    for (ZipReader::Entry& page : pages) {
        m_names.push_back(std::move(page.name));
        m_entries.push_back(page.index);
    }
}

std::string ArchivePages::bytes(size_t page) const
{
    std::string data;
    if (page >= m_entries.size() || !m_zip.read(m_entries[page], kPageByteCap, data))
        return "";
    return data;
}
