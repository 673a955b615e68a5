// SPDX-License-Identifier: GPL-3.0-or-later
// What the built-in downloader is asked to do: the chapters, where they go, and how to fetch them.
#pragma once

#include "analysis/sharedstate.h"
#include "delivery/chapterarchive.h"
#include "platform/transferlimits.h"
#include "settings/settings.h"

#include <chrono>
#include <string>

// Connections to one host at a time, whatever the number of jobs.
inline constexpr int kHostConnections = 4;

// Everything the worker needs, copied from the window's thread before it starts; the worker
// owns it. Texts are GBK.
struct DownloadJob {
    ChapterRecords chapters;   // the collected chapters after the skip pass, in order
    std::string saveFolder;    // caption of lstpatch, ending with "/"
    std::string title;         // caption of title
    int errorMax = 5;          // failed attempts allowed per picture before it is given up
    int jobs = 1;              // pictures fetched at once (kJobsMin to kJobsMax)
    std::string userAgent;     // the page client's
    int pictureRedirects = 0;  // redirects followed per picture (the site's rule)
    std::string proxyHost;     // the page client's proxy; "" for none
    int proxyPort = 0;
    // Every picture straight into saveFolder (DownloadLayout::Flat) rather than down/T/C.
    bool flat = false;
    // Chapters packed into CBZ archives once every transfer is done; empty for folders.
    ChapterArchivePlans archives;
    // A picture's attempt, resumptions included, that stays below kLowSpeedBytesPerSecond this
    // long fails.
    std::chrono::milliseconds lowSpeedTime = kLowSpeedTime;
};
