// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in download command: what the autodown button runs on the window's thread before
// and after the worker.
#pragma once

#include "drivers/mainview.h"
#include "delivery/downloadworker.h"

#include <memory>

// The downloader's settings, read (and one of them changed) on the window's thread.
class DownloadSettings {
public:
    virtual ~DownloadSettings() = default;
    virtual bool skipDownloaded() const = 0; // Skipdown
    virtual int errorMax() const = 0;        // ErrorMax
    virtual int jobs() const = 0;            // "同时下载": pictures fetched at once
    // 保存格式: each chapter packed into one CBZ archive rather than left as a folder.
    virtual bool saveCbz() const { return false; }
    // Ticks renameset: every link must carry its picture name. The change shows on the settings
    // tab and is saved with the settings.
    virtual void setRenameOn() = 0;
};

// The autodown button up to the start of the worker: forces auto-rename on, collects the links
// (unless CollectedChapters already holds some), creates saveFolder + "down", drops the pictures already
// stored when Skipdown is on ("正在准备下载"), and starts a worker on a copy of CollectedChapters that
// reports to `listener`. With CBZ each chapter is planned as an archive first, and with Skipdown
// a chapter whose archive is there is dropped whole. Returns the running worker, which the caller keeps and destroys on its
// own thread; the window then shows the progress strip and goes to the tray.
// Returns nullptr, leaving the view busy, when nothing is ticked (then nothing happens at all)
// or the window is closing. A "down" folder that cannot be created ends the busy state, empties
// AllLinks and throws FileError for the error report; so does an error of the collection.
std::unique_ptr<DownloadWorker> StartDownload(MainView& view, DownloadSettings& settings,
                                              DownloadListener& listener);

// The job StartDownload gives the worker: CollectedChapters, save folder, title, ErrorMax, the page
// client's User-Agent and proxy, and the picture redirects of SiteCode; each chapter carries
// its own Referer and cookie.
DownloadJob MakeDownloadJob(MainView& view, const DownloadSettings& settings);

// The core's end steps once the worker reported finished(): "下载完成" in blue, busy state
// ended, AllLinks emptied. The window adds its own (strip hidden, height 338, back from the
// tray, taskbar flashed).
void FinishDownload(MainView& view);
