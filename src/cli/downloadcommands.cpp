// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download and fetch: the built-in downloader's worker with its rules, from a
// comic's chapters or from a list file.
#include "cli/analysisstep.h"
#include "cli/downloadprogress.h"
#include "cli/emptychapters.h"
#include "cli/linklist.h"
#include "cli/interrupt.h"
#include "cli/output.h"
#include "analysis/hosts.h"
#include "delivery/autodownload.h"
#include "delivery/downloadlayout.h"
#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "text/codepage.h"
#include "text/errors.h"

#include <filesystem>
#include <unistd.h>

namespace {

// The settings tab as the downloader reads it; auto-rename goes on for this run only.
class RunSettings : public DownloadSettings {
public:
    // Reads the view's settings on every call, so changes DownloadTicked makes before starting the
    // worker, such as SaveCbz, are seen.
    RunSettings(ConsoleView& view, std::optional<int> jobs) : m_view(view), m_jobs(jobs) {}
    bool skipDownloaded() const override { return m_view.settings().Skipdown; }
    bool saveCbz() const override { return m_view.settings().SaveCbz; }
    int errorMax() const override { return ErrorMaxOf(m_view.settings()); }
    // --jobs wins over the settings' downjobs.
    int jobs() const override { return m_jobs.value_or(m_view.settings().downjobs); }
    // Writes into the view's settings, so renaming stays on for the rest of this view's run.
    void setRenameOn() override { m_view.settings().renameset = true; }

private:
    ConsoleView& m_view;
    std::optional<int> m_jobs;
};

// DIR as a save folder (GBK, ending with "/"), created with its parents. Throws FileError.
std::string OutFolder(const std::string& utf8)
{
    std::error_code error;
    // An existing folder is no error. The folder is created under its UTF-8 name, and only the
    // returned text is GBK.
    std::filesystem::create_directories(utf8, error);
    if (error)
        throw FileError("Cannot create folder " + utf8 + ": " + error.message());
    std::string folder = codepage::Utf8ToGbk(utf8);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Follows the worker to its end and sums up; the exit code.
int FollowAndSummarise(DownloadWorker& worker, ConsoleProgress& progress, int skipped)
{
    // False from follow means Ctrl-C stopped the worker, so the summary is skipped.
    if (!progress.follow(worker))
        return kInterruptedExit;
    return progress.summarise(worker.links(), skipped) ? 0 : kFailedExit;
}

} // namespace

// Each step returns a nonzero exit code to stop the run there: analysis, then the chapter choice,
// then the download.
int DownloadCommand(const CommandOptions& options, UsageReporter usage)
{
    const auto view = ViewFor(options);
    if (const int code = Analyse(*view, options.url))
        return code;
    if (const int code = ChooseChapters(*view, options.chapters, UserBookmarks(), usage))
        return code;
    return DownloadTicked(*view, options);
}

int DownloadTicked(ConsoleView& view, const CommandOptions& options)
{
    // The overrides go into the view's settings before RunSettings and StartDownload read them.
    if (options.out)
        view.settings().lstpatch = OutFolder(*options.out);
    if (options.cbz)
        view.settings().SaveCbz = *options.cbz;

    // Collected here rather than inside StartDownload, to count what the skip pass leaves out.
    RunSettings settings(view, options.jobs);
    settings.setRenameOn();
    EmptyChapters empty;
    // Fills state.AllLinks while the watcher notes every chapter that gave no link.
    CollectLinks(view, empty.watch());
    SharedState& state = view.state();
    if (view.checkInterrupt())
        return kInterruptedExit;
    // Counted before StartDownload's skip pass. If 40 links are collected and the worker keeps 30,
    // the summary reports 10 already there.
    const int collected = static_cast<int>(state.AllLinks.size());
    empty.report(view);
    // With no links at all, nothing is started; the empty chapters were already named on stderr.
    if (collected == 0)
        return kFailedExit;
    ConsoleProgress progress(isatty(STDOUT_FILENO), options.quiet);
    std::unique_ptr<DownloadWorker> worker = StartDownload(view, settings, progress);
    if (!worker)
        return ExitCode(view, kFailedExit);
    const int code = FollowAndSummarise(*worker, progress, collected - worker->linkCount());
    worker.reset();
    // After Ctrl-C, FinishDownload is not run.
    if (code != kInterruptedExit)
        FinishDownload(view);
    // A download in which every picture was stored still fails when some chosen chapter gave no
    // link.
    return code == 0 && empty.any() ? kFailedExit : code;
}

// Runs without any analysis: the pictures of a link list are saved flat into --out or the current
// folder, with the browser user agent and the view's proxy.
int FetchCommand(const CommandOptions& options)
{
    Settings settings = LoadUserSettings();
    const auto view = MakeView(settings, options.proxy);
    DownloadJob job;
    job.chapters = {LooseLinks(ReadLinkList(options.listFile))};
    job.saveFolder = OutFolder(options.out.value_or("."));
    job.flat = true;
    job.errorMax = ErrorMaxOf(settings);
    job.jobs = options.jobs.value_or(settings.downjobs);
    job.userAgent = hosts::BrowserUserAgent;
    job.proxyHost = view->pageClient().proxyHost();
    job.proxyPort = view->pageClient().proxyPort();
    // Counted before the skip pass, so the difference from the worker's links is reported as
    // already there.
    const int listed = static_cast<int>(PictureCount(job.chapters));
    if (settings.Skipdown)
        DropDownloadedPictures(job.chapters, DownloadLayout::Flat(job.saveFolder), [] { return !Interrupted(); });
    if (Interrupted())
        return kInterruptedExit;
    ConsoleProgress progress(isatty(STDOUT_FILENO), options.quiet);
    // The worker runs on its own thread and is followed here until it ends or Ctrl-C stops it.
    DownloadWorker worker(std::move(job), progress);
    worker.start();
    return FollowAndSummarise(worker, progress, listed - worker.linkCount());
}
