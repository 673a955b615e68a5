// SPDX-License-Identifier: GPL-3.0-or-later
// After an update check: the new chapters of the marked favorites downloaded, and recorded as seen
// once all their pictures are stored.
#pragma once

#include "cli/commands.h"
#include "cli/consoleview.h"
#include "favorites/bookmarkstore.h"

#include <memory>
#include <vector>

// The lock file that keeps two unattended runs apart, in the data folder.
std::string RunLockPath();

// What became of one comic's new chapters.
struct NewChapters {
    int found = 0;  // chapters above the one seen last
    int stored = 0; // of them, those whose every picture is stored
    bool failed = false;
    bool interrupted = false;
};

// Analyses the comic of `item` in `view` (a fresh one), downloads its new chapters one by one,
// oldest first, as `download` does, and records in the bookmark file the newest chapter stored
// with every new one before it (the mark stays while one failed). Prints one summary line. Errors
// of the core are thrown on.
NewChapters DownloadNewChapters(const FavoriteItem& item, const CommandOptions& options, BookmarkStore& store,
                                std::unique_ptr<ConsoleView> view);

// Keeps one line on the run that just ended (time, exit status, `summary`) for "follow status".
// Never throws.
void RecordRun(int code, const std::string& summary);
// That line; "" before the first run.
std::string LastRun();
