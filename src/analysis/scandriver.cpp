// The scan driver: from a pasted address to a chapter list.
#include "analysis/scandriver.h"

#include "analysis/dispatch.h"
#include "analysis/hosts.h"
#include "analysis/sitesetup.h"
#include "analysis/sitetable.h"
#include "favorites/bookmarkstore.h"
#include "platform/httpclient.h"
#include "text/asciicase.h"
#include "text/gbk.h"
#include "text/trim.h"

#include <vector>

namespace {

// Shows the failure status and starts the fail timer but leaves the busy state alone; every
// failure in RunAnalysis happens before ResetAnalysis sets busy or after busy is cleared, and the
// caller returns straight after.
void Fail(MainView& view, const char* text)
{
    view.setStatus(Gbk(text), StatusColour::Failure);
    view.setFailTimer(true);
}

void ResetAnalysis(MainView& view)
{
    ClearAnalysis(view);
    // The gauge is reset only while the main tab is selected.
    if (view.mainTabSelected())
        view.setGauge(0);
    view.setBusy(true);
    view.setStatus(Gbk("正在分析URL"), StatusColour::Working);
}

// Ticks the chapters that appeared since the remembered newest one.
void PreTick(MainView& view, const std::string& remembered)
{
    // Names are newest first, so every entry before the remembered one is newer; if it sits at
    // index 2, chapters 0 and 1 are ticked. No match, or a match at index 0, ticks nothing.
    const TextList& names = view.state().ChapterNames;
    // Only ASCII letters are folded, so other GBK characters must match byte for byte.
    const std::string wanted = GbkAsciiLower(remembered);
    for (size_t k = 0; k < names.size(); ++k) {
        if (GbkAsciiLower(names[k]) == wanted) {
            for (size_t i = 0; i < k; ++i)
                view.tickChapter(static_cast<int>(i));
            return;
        }
    }
}

void ShowSuccess(MainView& view)
{
    SharedState& state = view.state();
    view.setFailTimer(false);
    view.setStatus(std::to_string(state.ChapterNames.size()) + Gbk(" 个目录获取完成"), StatusColour::Success);
    view.showChapters(state.ChapterNames);
    // Check-all runs before the bookmark pre-tick, and PreTick only adds ticks, so with check-all
    // on every chapter stays ticked.
    if (view.autoCheckAll()) {
        for (size_t i = 0; i < state.ChapterNames.size(); ++i)
            view.tickChapter(static_cast<int>(i));
    }

    const std::string address = view.urlText();
    std::string previous;
    // ShownAnalysis reads chapterText(0), so this must follow showChapters; the chapter list
    // cannot be empty here because RunAnalysis has already failed on an empty list.
    state.InFavorites = view.bookmarks().RefreshBookmark(address, false, previous, ShownAnalysis(view), TodayText());
    if (state.InFavorites)
        PreTick(view, previous);
    // LastUrl is set only here, on success; RunAnalysis cleared it first, so any failed analysis
    // leaves it empty.
    state.LastUrl = Trim(address);
}

} // namespace

void ClearAnalysis(MainView& view)
{
    SharedState& state = view.state();
    state.AllLinks.clear();
    state.PageLinks.clear();
    view.clearChapterList();
    state.ChapterUrls.clear();
    state.ChapterNames.clear();
    view.setTitle("");
    view.setInfo("");
    view.setUpdate("");
}

AnalysisView ShownAnalysis(MainView& view)
{
    return {view.title(), view.infoText(), view.updateText(), view.chapterText(0), view.state().SiteCode,
            view.mainTabSelected()};
}

void RunAnalysis(MainView& view)
{
    SharedState& state = view.state();
    HttpClient& client = view.pageClient();

    // Cleared before any check, so no earlier address still stands if this analysis fails.
    state.LastUrl.clear();
    view.setFailTimer(false);
    view.showExpanded();

    std::string address = NormalizeAddress(view.urlText());
    view.setUrlText(address);
    if (address.size() < 10)
        return Fail(view, "错误的URL");

    state.SiteCode = -1;
    address = ApplyAliases(address);
    view.setUrlText(address);
    state.SiteCode = RecognizeSite(address);
    if (state.SiteCode == -1)
        return Fail(view, "错误的URL");

    // Headers are reset for every analysis so that a previous site's login cookie is not sent;
    // PrepareSite then appends only this site's lines.
    client.clearCustomHeaders();
    client.setUserAgent(hosts::BrowserUserAgent);
    std::vector<std::string> headers;
    PrepareSite(state.SiteCode, address, view.telecomLine(), view.loginUser(), view.loginPassword(), headers);
    client.setCustomHeaders(headers);
    // Shown again because PrepareSite may have rewritten the address.
    view.setUrlText(address);

    ResetAnalysis(view);
    if (ListScraperFn scraper = FindListScraper(state.SiteCode)) {
        // On any exception the connection is closed and busy is ended before rethrowing, so the
        // window is not left busy.
        try {
            scraper(view, address);
        } catch (...) {
            client.disconnect();
            view.setBusy(false);
            view.setStatus(Gbk("分析出错"), StatusColour::Failure);
            throw;
        }
    }
    client.disconnect();
    view.setBusy(false);

    // The status is checked before the empty list, so a failed fetch reports a network error
    // rather than a wrong address.
    if (client.lastStatus() != 200)
        return Fail(view, "网络连接出错");
    if (state.ChapterNames.empty())
        return Fail(view, "错误的URL");
    ShowSuccess(view);
}
