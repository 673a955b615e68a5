// SPDX-License-Identifier: GPL-3.0-or-later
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

// Every field comes from the view, its page client or `settings`. `archives` stays empty and
// `flat` keeps its default; StartDownload adds the archive plans afterwards.
DownloadJob MakeDownloadJob(MainView& view, const DownloadSettings& settings)
{
    const SharedState& state = view.state();
    HttpClient& pageClient = view.pageClient();
    DownloadJob job;
    job.chapters = state.CollectedChapters;
    job.saveFolder = view.saveFolder();
    job.title = view.title();
    job.errorMax = settings.errorMax();
    job.jobs = settings.jobs();
    job.userAgent = pageClient.userAgent();
    // The redirect count is the rule of the site that SiteCode names, not a setting.
    job.pictureRedirects = FindSite(state.SiteCode).pictureRedirects;
    job.proxyHost = pageClient.proxyHost();
    job.proxyPort = pageClient.proxyPort();
    return job;
}

std::unique_ptr<DownloadWorker> StartDownload(MainView& view, DownloadSettings& settings,
                                              DownloadListener& listener)
{
    // Returns before BeginOperation, so an unticked list leaves the state and the settings
    // untouched.
    if (!AnyChapterTicked(view))
        return nullptr;
    // Auto-rename is turned on before the collection, so the links it collects carry their picture
    // names.
    settings.setRenameOn();
    SharedState& state = view.state();
    BeginOperation(state);
    // Links already in CollectedChapters are reused as they are rather than collected again.
    if (state.CollectedChapters.empty())
        CollectLinks(view);
    // A stop or a closing window during the collection ends here. The view stays busy, as the
    // header describes.
    if (OperationEnded(view))
        return nullptr;
    try {
        files::MakeFolder(view.saveFolder() + "down");
    } catch (const FileError&) {
        // Without these two steps the window would stay busy, with the links still held, after the
        // error report.
        state.ClearCollected();
        view.setBusy(false);
        throw;
    }
    const DownloadLayout layout(view.saveFolder(), view.title());
    ChapterArchivePlans archives;
    if (settings.saveCbz()) {
        // The archive names the pictures as they will be stored.
        NumberEqualNames(layout, state.CollectedChapters);
        archives = PlanChapterArchives(state.CollectedChapters, layout, view.title(), state.LastUrl,
                                       static_cast<int>(state.ChapterNames.size()));
        if (settings.skipDownloaded())
            DropArchivedChapters(state.CollectedChapters, archives);
    }
    if (settings.skipDownloaded()) {
        view.setStatus(Gbk("正在准备下载"), StatusColour::Success);
        DropDownloadedPictures(state.CollectedChapters, layout,
                               [&view, &state] {
                                   // Processing messages keeps the window responsive during a long
                                   // pass. Returning false once the operation ends stops the pass.
                                   view.processMessages();
                                   return !state.Ending();
                               });
        // AllLinks is rebuilt so it holds only the pictures still to fetch.
        state.AllLinks = LinkLines(state.CollectedChapters);
        // Closing the window or a stop during the pass: no worker is to outlive it.
        if (OperationEnded(view))
            return nullptr;
    }
    DownloadJob job = MakeDownloadJob(view, settings);
    job.archives = std::move(archives);
    auto worker = std::make_unique<DownloadWorker>(std::move(job), listener);
    worker->start();
    return worker;
}

void FinishDownload(MainView& view)
{
    view.setStatus(Gbk("下载完成"), StatusColour::Success);
    view.setBusy(false);
    // The collected chapters are emptied, so the next autodown collects anew.
    view.state().ClearCollected();
}
