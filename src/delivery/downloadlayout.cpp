// SPDX-License-Identifier: GPL-3.0-or-later
// Picture places of the built-in downloader and the skip pass over pictures already stored.
#include "delivery/downloadlayout.h"

#include "platform/files.h"
#include "platform/httpclient.h"
#include "text/gbksearch.h"
#include "text/picturename.h"
#include "text/safename.h"
#include "text/trim.h"

#include <cstring>
#include <functional>
#include <unordered_set>

std::string RequestAddress(const std::string& line)
{
    const size_t question = line.find('?');
    const std::string address = question != std::string::npos && question >= 5 ? line.substr(0, question) : line;
    return HttpClient::encodeUrl(Trim(address));
}

ChapterRecord LooseLinks(const TextList& lines)
{
    ChapterRecord record;
    record.links = lines;
    for (const std::string& line : lines)
        record.fileNames.push_back(PictureFileName(line));
    return record;
}

DownloadLayout::DownloadLayout(const std::string& saveFolder, const std::string& title)
    : m_down(saveFolder + "down"), m_comic(m_down + "/" + SafeComponent(title))
{
}

DownloadLayout DownloadLayout::Flat(const std::string& folder)
{
    DownloadLayout layout("", "");
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    layout.m_down = layout.m_comic = bare;
    layout.m_flat = true;
    return layout;
}

std::string DownloadLayout::chapterFolder(const ChapterRecord& chapter) const
{
    const std::string name = m_flat || chapter.folder.empty() ? "" : SafeComponent(chapter.folder);
    return name.empty() ? m_comic : m_comic + "/" + name;
}

PicturePlace DownloadLayout::place(const ChapterRecord& chapter, size_t index) const
{
    PicturePlace place;
    place.folder = chapterFolder(chapter);
    place.file = SafeComponent(chapter.fileNames.at(index), std::strlen(kPartSuffix));
    return place;
}

namespace {

// "stem_n.ext" for a name whose place is taken, cut so that it still fits with the part suffix.
std::string NumberedName(const std::string& file, int number)
{
    // An "extension" this long is no extension: the number goes at the end.
    constexpr size_t kLongestExtension = 16;
    const size_t dot = GbkFindLast(file, ".");
    const bool hasExtension = dot != kGbkNotFound && dot > 0 && file.size() - dot <= kLongestExtension;
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    const std::string ending = "_" + std::to_string(number) + (hasExtension ? file.substr(dot) : "");
    // Three bytes on disk for each byte of the ending covers any conversion of it.
    return SafeComponent(stem, std::strlen(kPartSuffix) + ending.size() * 3) + ending;
}

} // namespace

void NumberEqualNames(const DownloadLayout& layout, ChapterRecords& chapters)
{
    // Hashes keep a list of a million links small; two different places whose hashes meet (about
    // one chance in ten million there) only cost a number that was not needed, never a picture.
    std::unordered_set<size_t> taken;
    const std::hash<std::string> hash;
    for (ChapterRecord& chapter : chapters) {
        for (size_t i = 0; i < chapter.links.size(); ++i) {
            const PicturePlace place = layout.place(chapter, i);
            if (taken.insert(hash(place.path())).second)
                continue;
            for (int number = 2;; ++number) {
                std::string file = NumberedName(place.file, number);
                if (taken.insert(hash(place.folder + "/" + file)).second) {
                    chapter.fileNames[i] = std::move(file);
                    break;
                }
            }
        }
    }
}

void DropDownloadedPictures(ChapterRecords& chapters, const DownloadLayout& layout,
                            const std::function<bool()>& keepGoing)
{
    NumberEqualNames(layout, chapters);
    for (size_t c = chapters.size(); c-- > 0;) {
        ChapterRecord& chapter = chapters[c];
        for (size_t k = chapter.links.size(); k-- > 0;) {
            if (keepGoing && !keepGoing())
                return;
            PicturePlace place = layout.place(chapter, k);
            if (!files::FolderExists(place.folder))
                place.folder = layout.comicFolder();
            // A file under the page's own name counts too (it may come from an earlier version);
            // a numbered name is its own.
            const std::string& name = chapter.fileNames[k];
            const bool plainName = name.find('\0') == std::string::npos;
            if (files::FileExists(place.path()) || (plainName && files::FileExists(place.folder + "/" + name))) {
                chapter.links.erase(chapter.links.begin() + static_cast<std::ptrdiff_t>(k));
                chapter.fileNames.erase(chapter.fileNames.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
}
