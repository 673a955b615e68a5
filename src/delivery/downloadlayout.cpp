// Picture places of the built-in downloader and the skip pass over pictures already stored.
#include "delivery/downloadlayout.h"

#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "platform/httpclient.h"
#include "text/gbksearch.h"
#include "text/safename.h"
#include "text/trim.h"

#include <cstring>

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

void DropDownloadedLinks(TextList& links, const std::string& saveFolder, const std::string& title,
                         const std::function<bool()>& keepGoing)
{
    DropDownloadedLinks(links, DownloadLayout(saveFolder, title), keepGoing);
}

void DropDownloadedLinks(TextList& links, DownloadLayout layout, const std::function<bool()>& keepGoing)
{
    for (size_t k = links.size(); k-- > 0;) {
        if (keepGoing && !keepGoing())
            return;
        PicturePlace place = layout.place(links[k]);
        if (!files::FolderExists(place.folder)) {
            layout.dropChapter();
            place.folder = layout.comicFolder();
        }
        // A file under the page's own name counts too (it may come from an earlier version).
        const std::string name = PictureFileName(links[k]);
        const bool plainName = name.find('\0') == std::string::npos;
        if (files::FileExists(place.path()) || (plainName && files::FileExists(place.folder + "/" + name)))
            links.erase(links.begin() + static_cast<std::ptrdiff_t>(k));
    }
}
