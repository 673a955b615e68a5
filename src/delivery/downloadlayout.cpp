// Picture places of the built-in downloader and the skip pass over pictures already stored.
#include "delivery/downloadlayout.h"

#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "platform/httpclient.h"
#include "text/gbksearch.h"
#include "text/safename.h"
#include "text/trim.h"

#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

std::string RequestAddress(const std::string& line)
{
    const size_t question = line.find('?');
    const std::string address = question != std::string::npos && question >= 5 ? line.substr(0, question) : line;
    return HttpClient::encodeUrl(Trim(address));
}

std::optional<std::string> ChapterOfPicture(const std::string& pictureName)
{
    // Same as the pattern "^(.+)_" on the name: greedy, so up to the last "_".
    const size_t underscore = GbkFindLast(pictureName, "_");
    if (underscore == kGbkNotFound || underscore == 0)
        return std::nullopt;
    return pictureName.substr(0, underscore);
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

PicturePlace DownloadLayout::place(const std::string& line)
{
    const std::string name = PictureFileName(line);
    if (const auto chapter = ChapterOfPicture(name); chapter && !m_flat)
        m_chapter = SafeComponent(*chapter);
    PicturePlace place;
    place.folder = m_chapter.empty() ? m_comic : m_comic + "/" + m_chapter;
    place.file = SafeComponent(name, std::strlen(kPartSuffix));
    return place;
}

PicturePlace DownloadLayout::place(const std::string& line, size_t index, const NumberedNames& numbered)
{
    PicturePlace spot = place(line);
    if (const auto name = numbered.find(index); name != numbered.end())
        spot.file = name->second;
    return spot;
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

NumberedNames NumberEqualNames(DownloadLayout layout, const TextList& links)
{
    NumberedNames numbered;
    // Hashes keep a list of a million links small; two different places whose hashes meet (about
    // one chance in ten million there) only cost a number that was not needed, never a picture.
    std::unordered_set<size_t> taken;
    const std::hash<std::string> hash;
    for (size_t k = 0; k < links.size(); ++k) {
        const PicturePlace place = layout.place(links[k]);
        if (taken.insert(hash(place.path())).second)
            continue;
        for (int number = 2;; ++number) {
            std::string file = NumberedName(place.file, number);
            if (taken.insert(hash(place.folder + "/" + file)).second) {
                numbered.emplace(k, std::move(file));
                break;
            }
        }
    }
    return numbered;
}

NumberedNames DropDownloadedLinks(TextList& links, const std::string& saveFolder, const std::string& title,
                                  const std::function<bool()>& keepGoing)
{
    return DropDownloadedLinks(links, DownloadLayout(saveFolder, title), keepGoing);
}

NumberedNames DropDownloadedLinks(TextList& links, DownloadLayout layout, const std::function<bool()>& keepGoing)
{
    const NumberedNames numbered = NumberEqualNames(layout, links);
    // In list order, as the worker places them (a chapterless name takes the chapter before it).
    // A pass that is broken off leaves no download behind, so the order shows nowhere else.
    std::vector<bool> drop(links.size(), false);
    for (size_t k = 0; k < links.size(); ++k) {
        if (keepGoing && !keepGoing())
            break;
        const PicturePlace place = layout.place(links[k], k, numbered);
        const std::string folder = files::FolderExists(place.folder) ? place.folder : layout.comicFolder();
        // A file under the page's own name counts too (it may come from an earlier version), unless
        // that name belongs to an earlier picture of the list.
        const std::string name = PictureFileName(links[k]);
        const bool plainName = !numbered.contains(k) && name.find('\0') == std::string::npos;
        drop[k] = files::FileExists(folder + "/" + place.file) || (plainName && files::FileExists(folder + "/" + name));
    }
    NumberedNames left;
    size_t kept = 0;
    for (size_t k = 0; k < links.size(); ++k) {
        if (drop[k])
            continue;
        if (const auto name = numbered.find(k); name != numbered.end())
            left.emplace(kept, name->second);
        if (kept != k)
            links[kept] = std::move(links[k]);
        ++kept;
    }
    links.resize(kept);
    return left;
}
