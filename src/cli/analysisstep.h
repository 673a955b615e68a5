// SPDX-License-Identifier: GPL-3.0-or-later
// The steps the comic commands share: the analysis as the window runs it, and the chapters the
// command works on.
#pragma once

#include "cli/commands.h"
#include "cli/consoleview.h"
#include "favorites/bookmarkstore.h"

#include <memory>

// A view on the user's settings with this run's overrides (line, renaming) applied.
std::unique_ptr<ConsoleView> ViewFor(const CommandOptions& options);

// Analyses `urlUtf8` as the scan button does. 0 when chapters are listed; otherwise the exit code,
// with the status text on stderr (kFailedExit) or nothing (kInterruptedExit).
// An error inside the scraper is thrown on.
int Analyse(ConsoleView& view, const std::string& urlUtf8);

// Ticks the chapters of `choice`, or without one those the window ticks after an analysis (all with
// "autocheck" on, a favorite's new ones). 0 when at least one is ticked; otherwise kUsageExit,
// after saying why. Reads the bookmark file only.
int ChooseChapters(ConsoleView& view, const std::optional<ChapterChoice>& choice, const BookmarkStore& store,
                   UsageReporter usage);

// kInterruptedExit when Ctrl-C stopped the work, else `code`.
int ExitCode(ConsoleView& view, int code);
