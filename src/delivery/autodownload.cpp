// The autodown command around the worker: collection, skip pass, start and end.
#include "delivery/autodownload.h"

#include "drivers/linkcollection.h"
#include "drivers/stop.h"
#include "sites/sites.h"
#include "delivery/downloadlayout.h"
#include "text/errors.h"
#include "platform/files.h"
#include "platform/httpclient.h"
#include "text/gbk.h"

DownloadJob MakeDownloadJob(MainView& view, const DownloadSettings& settings)
{
    const SharedState& state = view.state();
    HttpClient& pageClient = view.pageClient();
    DownloadJob job;
    job.links = state.AllLinks;
    job.saveFolder = view.saveFolder();
    job.title = view.title();
    job.errorMax = settings.errorMax();
    job.userAgent = pageClient.userAgent();
    job.referer = state.LastUrl;
    job.pictureCookie = state.PictureCookie;
    job.pictureRedirects = FindSite(state.SiteCode).pictureRedirects;
    job.proxyHost = pageClient.proxyHost();
    job.proxyPort = pageClient.proxyPort();
    return job;
}

std::unique_ptr<DownloadWorker> StartDownload(MainView& view, DownloadSettings& settings,
                                              DownloadListener& listener)
{
    if (!AnyChapterTicked(view))
        return nullptr;
    settings.setRenameOn();
    SharedState& state = view.state();
    BeginOperation(state);
    if (state.AllLinks.empty()) {
        CollectLinks(view);
    }
    if (OperationEnded(view))
        return nullptr;
    try {
        files::MakeFolder(view.saveFolder() + "down");
    } catch (const FileError&) {
        state.AllLinks.clear();
        view.setBusy(false);
        throw;
    }
    std::optional<NumberedNames> numbered;
    if (settings.skipDownloaded()) {
        view.setStatus(Gbk("正在准备下载"), StatusColour::Success);
        numbered = DropDownloadedLinks(state.AllLinks, view.saveFolder(), view.title(), [&view, &state] {
            view.processMessages();
            return !state.Ending();
        });
        // Closing the window or a stop during the pass: no worker is to outlive it.
        if (OperationEnded(view))
            return nullptr;
    }
    DownloadJob job = MakeDownloadJob(view, settings);
    job.numberedNames = std::move(numbered);
    auto worker = std::make_unique<DownloadWorker>(std::move(job), listener);
    worker->start();
    return worker;
}

void FinishDownload(MainView& view)
{
    view.setStatus(Gbk("下载完成"), StatusColour::Success);
    view.setBusy(false);
    view.state().AllLinks.clear();
}
