// SPDX-License-Identifier: GPL-3.0-or-later
// The scan driver: from a pasted address to a chapter list.
#include "drivers/scandriver.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "platform/httpclient.h"
#include "drivers/stop.h"
#include "sites/sites.h"
#include "sites/sitetable.h"
#include "text/gbk.h"
#include "text/trim.h"

#include <vector>

namespace {

// Shows the failure in the Failure colour and closes the analysis with analysisEnds(false);
// returning false lets RunAnalysis end with `return Fail(...)`.
bool Fail(MainView& view, const char* text)
{
    view.setStatus(Gbk(text), StatusColour::Failure);
    view.analysisEnds(false);
    return false;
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

void ShowSuccess(MainView& view)
{
    SharedState& state = view.state();
    view.analysisEnds(true);
    view.setStatus(std::to_string(state.ChapterNames.size()) + Gbk(" 个目录获取完成"), StatusColour::Success);
    view.showChapters(state.ChapterNames);
    if (view.autoCheckAll()) {
        for (size_t i = 0; i < state.ChapterNames.size(); ++i)
            view.tickChapter(static_cast<int>(i));
    }
    // LastUrl is set only here, on success, from the trimmed address box; the link collection uses
    // it as Referer when a scraper leaves no PictureReferer.
    state.LastUrl = Trim(view.urlText());
}

} // namespace

void ClearAnalysis(MainView& view)
{
    SharedState& state = view.state();
    state.ClearCollected();
    state.PageLinks.clear();
    view.clearChapterList();
    state.ChapterUrls.clear();
    state.ChapterNames.clear();
    view.setTitle("");
    view.setInfo("");
    view.setUpdate("");
}

bool RunAnalysis(MainView& view)
{
    SharedState& state = view.state();
    HttpClient& client = view.pageClient();

    BeginOperation(state);
    state.LastUrl.clear();
    view.analysisBegins();

    std::string address = NormalizeAddress(view.urlText());
    view.setUrlText(address);
    // Anything shorter than 10 bytes after normalising is refused before aliases or site
    // recognition run.
    if (address.size() < 10)
        return Fail(view, "错误的URL");

    // SiteCode stays -1 until the aliased address is recognised, so a refused address keeps no
    // site from the analysis before.
    state.SiteCode = -1;
    address = ApplyAliases(address);
    view.setUrlText(address);
    state.SiteCode = RecognizeSite(address);
    if (state.SiteCode == -1)
        return Fail(view, "错误的URL");

    // Custom headers set for the previous site are dropped before PrepareSite fills the list for
    // this one.
    client.clearCustomHeaders();
    client.setUserAgent(hosts::BrowserUserAgent);
    std::vector<std::string> headers;
    PrepareSite(state.SiteCode, address, view.telecomLine(), view.loginUser(), view.loginPassword(), headers);
    client.setCustomHeaders(headers);
    view.setUrlText(address);

    // Only now, with the site known, is the previous analysis cleared and the view made busy.
    ResetAnalysis(view);
    if (ListScraperFn scraper = FindSite(state.SiteCode).list) {
        try {
            frame::RunScraper(view, scraper, address);
        } catch (...) {
            client.disconnect();
            view.setBusy(false);
            view.setStatus(Gbk("分析出错"), StatusColour::Failure);
            throw;
        }
    }
    client.disconnect();
    view.setBusy(false);

    // A stopped analysis lists nothing: its list may be cut short.
    if (state.StopRequested && !state.CancelFlag) {
        ClearAnalysis(view);
        return Fail(view, "已停止");
    }
    // Tested after the stop check: RequestStop disconnects the client, and a stopped run must read
    // as stopped, not as a network error.
    if (client.lastStatus() != 200)
        return Fail(view, "网络连接出错");
    // A page that answered 200 but yielded no chapters counts as a wrong address.
    if (state.ChapterNames.empty())
        return Fail(view, "错误的URL");
    ShowSuccess(view);
    return true;
}
