// SPDX-License-Identifier: GPL-3.0-or-later
// The link collection driver: one record per ticked chapter, and the naming of pictures.
#include "drivers/linkcollection.h"

#include "analysis/frame.h"
#include "platform/httpclient.h"
#include "drivers/stop.h"
#include "sites/sites.h"
#include "text/gbk.h"
#include "text/errors.h"
#include "text/gbksearch.h"
#include "text/safename.h"
#include "text/trim.h"

#include <algorithm>

namespace {

// Room left in a picture's name for the suffix a writer adds while the file is incomplete.
constexpr size_t kSuffixRoom = 16;

// The extension with its dot; none when a "\" or ":" follows the last dot.
std::string Extension(const std::string& name)
{
    const size_t dot = GbkFindLast(name, ".");
    if (dot == kGbkNotFound || GbkFindFirstOf(name, "\\:", dot) != kGbkNotFound)
        return "";
    return name.substr(dot);
}

int TickedCount(MainView& view)
{
    int ticked = 0;
    for (int j = 0; j < view.chapterCount(); ++j)
        ticked += view.isTicked(j) ? 1 : 0;
    return ticked;
}

// What the collection undoes however it ends; the busy state stays for the delivery.
void EndCollection(MainView& view)
{
    view.showProgressPanel(false);
    view.pageClient().disconnect();
}

void CollectChapter(MainView& view, int j, const ChapterSink& eachChapter)
{
    SharedState& state = view.state();
    if (ChapterScraperFn scraper = FindSite(state.SiteCode).chapter) {
        try {
            frame::RunScraper(view, scraper, state.ChapterUrls.at(static_cast<size_t>(j)));
        } catch (const ChapterError& error) {
            // Only this chapter is given up: it adds no link, and the walk goes on.
            state.PageLinks.clear();
            view.chapterFailed(Trim(view.chapterText(j)), error.what());
        }
    }
    // A link is one line of a list file: a line break decoded from a page must not add another.
    for (std::string& link : state.PageLinks)
        link = WithoutControlCharacters(link);
    std::erase_if(state.PageLinks, [](const std::string& link) { return link.empty(); });
    ChapterRecord record;
    record.name = Trim(view.chapterText(j));
    record.place = j;
    // The folder is named as the first page's renamed name begins, renaming on or not.
    const std::string firstName = state.PageLinks.empty() ? "" : PictureFileName(state.PageLinks.front());
    record.folder = PictureStem(view.title(), record.name, state.SiteCode, RenamedEnding(firstName, 0));
    if (view.renameOn()) {
        for (size_t i = 0; i < state.PageLinks.size(); ++i) {
            view.processMessages();
            state.PageLinks[i] = RenamedLink(state.PageLinks[i], view.title(), record.name, state.SiteCode,
                                             static_cast<int>(i));
        }
    }
    record.links = state.PageLinks;
    for (const std::string& link : record.links)
        record.fileNames.push_back(PictureFileName(link));
    // What the scraper left stands for this chapter's pictures only.
    record.referer = state.PictureReferer.empty() ? state.LastUrl : state.PictureReferer;
    record.cookie = state.PictureCookie;
    if (eachChapter)
        eachChapter(record);
    state.AllLinks.insert(state.AllLinks.end(), record.links.begin(), record.links.end());
    state.CollectedChapters.push_back(std::move(record));
}

} // namespace

std::string PageNumberText(int index)
{
    std::string number = std::to_string(index + 1);
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    return number;
}

std::string RenamedEnding(const std::string& pictureName, int index)
{
    return "_" + PageNumberText(index) + Extension(pictureName);
}

std::string PictureStem(const std::string& title, const std::string& chapter, int siteCode, const std::string& ending)
{
    const std::string trimmedTitle = Trim(title);
    const bool titleInChapter = !trimmedTitle.empty() && GbkContains(chapter, trimmedTitle);
    // Each part is made a name of its own before the join: a "/" in a chapter would otherwise
    // start the file name after it, and chapters would overwrite each other's pictures. The cut
    // keeps the page number, so a long name never gives every page the same file.
    std::string stem = SafeName(chapter);
    if (!titleInChapter && !FindSite(siteCode).titleIsCollection)
        stem = CutName(SafeName(trimmedTitle), kNameMax / 2) + "_" + stem;
    const size_t endingRoom = std::min(WrittenNameSize(ending), kNameMax / 2);
    return CutName(stem, kNameMax - kSuffixRoom - endingRoom);
}

std::string RenamedLink(const std::string& link, const std::string& title, const std::string& chapter,
                        int siteCode, int index)
{
    const std::string ending = RenamedEnding(PictureFileName(link), index);
    return link + "?/" + PictureStem(title, chapter, siteCode, ending) + ending;
}

bool AnyChapterTicked(MainView& view)
{
    return TickedCount(view) > 0;
}

void CollectLinks(MainView& view, const ChapterSink& eachChapter)
{
    SharedState& state = view.state();
    BeginOperation(state);
    state.ClearCollected();
    state.PictureCookie.clear();
    state.PictureReferer.clear();
    state.CtcPrefix.clear();
    state.CncPrefix.clear();

    view.setBusy(true);
    const int ticked = std::max(TickedCount(view), 1);
    view.showProgressPanel(true);
    view.setGauge(0);
    view.setStatus(Gbk("正在分析图片连接"), StatusColour::Working);

    HttpClient& client = view.pageClient();
    if (const LoginHeaderFn login = FindSite(state.SiteCode).loginHeader) {
        client.clearCustomHeaders();
        const std::string header = login(view.loginUser(), view.loginPassword());
        if (!header.empty())
            client.setCustomHeaders({header});
    }

    try {
        int b = 1;
        for (int j = view.chapterCount() - 1; j >= 0; --j) {
            view.processMessages();
            view.setGauge(b * 100 / ticked);
            if (state.Ending())
                break;
            if (!view.isTicked(j))
                continue;
            CollectChapter(view, j, eachChapter);
            ++b;
        }
    } catch (...) {
        EndCollection(view);
        view.setBusy(false);
        throw;
    }
    view.setGauge(100);
    EndCollection(view);
}
