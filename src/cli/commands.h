// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of inkreel-cli, each returning the program's exit code.
#pragma once

#include "cli/chapterchoice.h"
#include "cli/interrupt.h"
#include "cli/session.h"

#include <optional>
#include <string>

// Exit codes besides 0 (done) and kInterruptedExit (Ctrl-C).
inline constexpr int kFailedExit = 1; // the analysis, a write, a picture or the hand-off failed
inline constexpr int kUsageExit = 2;  // a bad option or chapter choice, or no chapter chosen

// What the command line gave, parsed.
struct CommandOptions {
    ProxyOverride proxy;
    bool json = false;
    std::string url;                         // UTF-8 as typed
    std::optional<ChapterChoice> chapters;     // --chapters; nothing: the window's ticks
    std::optional<bool> telecom;             // --line telecom|netcom
    std::optional<bool> rename;              // --rename / --no-rename
    bool separate = false;                   // --separate
    std::optional<std::string> out;          // --out DIR (UTF-8)
    std::optional<int> jobs;                 // --jobs N: pictures fetched at once
    bool quiet = false;                      // --quiet: only the summary and the errors
    std::optional<bool> cbz;                 // download --format cbz|folder; nothing: the settings'
    std::string listFile;                    // fetch LISTFILE (UTF-8)
    std::optional<std::string> rpc;          // handoff --rpc ADDRESS (UTF-8)
    std::optional<std::string> rpcSecretFile; // handoff --rpc-secret-file FILE (UTF-8)
    bool downloadNew = false;                // favorites check --download-new
    std::optional<std::string> user;         // --user NAME: the site login of this run (UTF-8)
    std::optional<std::string> passwordFile; // --password-file FILE: its password's file (UTF-8)
    std::string every = "6h";                // follow enable --every
};

// Prints the usage line of the command that failed; set by main for the commands' own usage errors.
using UsageReporter = void (*)(const std::string& message);

// Each runs one command to its end and returns its exit code: 0 when it did all it was asked,
// kFailedExit with the status text or the error on stderr when the analysis, a write or a picture
// failed or aria2 did not take the links (with aria2's reason), kUsageExit when no chapter could be
// chosen, kInterruptedExit after Ctrl-C. Errors the core raises (a damaged pattern, a file that
// cannot be written) are thrown on to main.
int SitesCommand(const CommandOptions& options);
int ScanCommand(const CommandOptions& options);
int LinksCommand(const CommandOptions& options, UsageReporter usage);
int ListCommand(const CommandOptions& options, UsageReporter usage);
int DownloadCommand(const CommandOptions& options, UsageReporter usage);
int FetchCommand(const CommandOptions& options);
// The pictures of the chapters ticked in `view` after its analysis, downloaded as `download` does
// (options.out and the download options of the run); its exit code.
int DownloadTicked(ConsoleView& view, const CommandOptions& options);
int HandoffCommand(const CommandOptions& options, UsageReporter usage);
int FavoritesListCommand(const CommandOptions& options);
int FavoritesAddCommand(const CommandOptions& options);
int FavoritesRemoveCommand(const CommandOptions& options);
int FavoritesCheckCommand(const CommandOptions& options);
// follow enable|disable|status: 0 also where no user systemd answers (enable then says how to
// switch the timer on); kUsageExit for an interval it cannot keep.
int FollowEnableCommand(const CommandOptions& options, UsageReporter usage);
int FollowDisableCommand(const CommandOptions& options);
int FollowStatusCommand(const CommandOptions& options);
