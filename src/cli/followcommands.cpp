// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli follow: the unattended run on a systemd user timer, switched on, off and looked at.
#include "cli/commands.h"
#include "cli/followunits.h"
#include "cli/newchapters.h"
#include "cli/output.h"
#include "cli/programrun.h"
#include "platform/files.h"
#include "settings/datafolder.h"
#include "text/codepage.h"
#include "text/errors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The timer and service file names: enable writes both into UnitFolder, disable removes both,
// status checks that both exist, and every systemctl call names the timer by kTimer.
constexpr const char* kTimer = "inkreel-follow.timer";
constexpr const char* kService = "inkreel-follow.service";

// $XDG_CONFIG_HOME/systemd/user, ~/.config/systemd/user without it.
fs::path UnitFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; an empty or relative value falls back to HOME.
    if (config && *config == '/')
        return fs::path(config) / "systemd" / "user";
    const char* home = std::getenv("HOME");
    // With HOME unset as well, the path becomes the relative ".config/systemd/user", which
    // resolves against the current folder.
    return fs::path(home ? home : "") / ".config" / "systemd" / "user";
}

// systemctl --user with `words`; its exit status is 0 only where a user manager answered and agreed.
ProgramResult UserSystemctl(std::vector<std::string> words)
{
    // Prepends the program and --user, so callers pass only the verb and its arguments.
    words.insert(words.begin(), {"systemctl", "--user"});
    return RunProgram(words);
}

std::string FirstLine(const std::string& text)
{
    // When there is no line end, find_first_of gives npos and substr keeps the whole text. For
    // example, "enabled\n" gives "enabled", and empty output gives "".
    return text.substr(0, text.find_first_of("\r\n"));
}

// A line of UTF-8 text (paths) on stdout.
void Say(const std::string& utf8)
{
    // Paths arrive as UTF-8 and are converted to GBK before PrintOut, unlike the plain ASCII
    // messages printed directly.
    PrintOut(codepage::Utf8ToGbk(utf8));
}

// The manual way to switch the timer on. It is printed when daemon-reload or enable does not
// succeed.
const char* const kEnableHint = "systemctl --user daemon-reload && systemctl --user enable --now inkreel-follow.timer";

} // namespace

int FollowEnableCommand(const CommandOptions& options, UsageReporter usage)
{
    // For example, "6h" gives "0/6:00" and "15min" gives "*:0/15". "7h" gives nothing because 24 %
    // 7 != 0, so the command stops with kUsageExit before any file is written.
    const std::optional<std::string> calendar = CalendarFor(options.every);
    if (!calendar) {
        usage("--every wants minutes that divide an hour (1min to 30min), hours that divide a day (1h to "
              "12h) or 1d, not \"" + options.every + "\"");
        return kUsageExit;
    }
    std::error_code error;
    // The absolute path of the running binary, so the service runs this same executable however it
    // was started.
    const fs::path program = fs::canonical("/proc/self/exe", error);
    if (error)
        throw FileError("Cannot find this program's own path: " + error.message());
    if (options.passwordFile) {
        // Copied, not referred to: the timer's run must not depend on a file the user may move.
        std::string line;
        std::ifstream in(*options.passwordFile, std::ios::binary);
        if (!in || !std::getline(in, line))
            throw FileError("Cannot read the password file " + *options.passwordFile);
        // The data folder is made first so that ReplacePrivateFile has a place to write. Only the
        // first line is stored, ended with "\n".
        EnsureDataFolder(DataFolder());
        files::ReplacePrivateFile(StoredLoginPath(), line + "\n");
    }
    std::vector<std::string> words = {program.string(), "favorites", "check", "--download-new"};
    if (options.user)
        words.insert(words.end(), {"--user", *options.user});
    // A stored login is passed whenever the file exists. This includes one kept from an earlier
    // enable when --password-file is not given now. An error from exists counts as no file.
    if (fs::exists(StoredLoginPath(), error))
        words.insert(words.end(), {"--password-file", StoredLoginPath()});
    // A CR or LF in any word would end the ExecStart line early. The check runs before any unit
    // file is written, so nothing is left half-made.
    for (const std::string& word : words) {
        if (word.find_first_of("\r\n") != std::string::npos) {
            PrintErr(codepage::Utf8ToGbk("inkreel-cli: a line break cannot stand in a unit file: " + word));
            return kFailedExit;
        }
    }
    const fs::path folder = UnitFolder();
    fs::create_directories(folder, error);
    if (error)
        throw FileError("Cannot create folder " + folder.string() + ": " + error.message());
    // Both files are rewritten on every enable, so enabling again with another --every replaces
    // the schedule.
    files::ReplaceFile((folder / kService).string(), FollowService(words));
    files::ReplaceFile((folder / kTimer).string(), FollowTimer(options.every, *calendar));

    // A failed daemon-reload is taken as no reachable user manager. The units stay written, and
    // the exit status is still 0, with the hint printed instead.
    if (UserSystemctl({"daemon-reload"}).status != 0) {
        Say("wrote " + (folder / kService).string() + " and " + kTimer +
                 "; no user systemd answered here. In your desktop session, switch the timer on with:");
        PrintOut(std::string("  ") + kEnableHint);
        return 0;
    }
    if (UserSystemctl({"enable", "--now", kTimer}).status != 0) {
        PrintErr(std::string("inkreel-cli: systemctl could not enable ") + kTimer + "; try: " + kEnableHint);
        return kFailedExit;
    }
    PrintOut(std::string("follow: on, every ") + options.every + " (" + kTimer + ")");
    return 0;
}

int FollowDisableCommand(const CommandOptions&)
{
    // Disable is tried before the files go. Its status records whether a manager answered, and
    // that decides the daemon-reload at the end.
    const bool manager = UserSystemctl({"disable", "--now", kTimer}).status == 0;
    const fs::path folder = UnitFolder();
    std::error_code error;
    // Removal errors land in `error` and are ignored, so missing files or no manager still end
    // with status 0 and the same message.
    for (const char* unit : {kService, kTimer})
        fs::remove(folder / unit, error);
    fs::remove(StoredLoginPath(), error);
    if (manager)
        UserSystemctl({"daemon-reload"});
    PrintOut("follow: off; the units and the stored login are removed");
    return 0;
}

int FollowStatusCommand(const CommandOptions&)
{
    const fs::path folder = UnitFolder();
    std::error_code error;
    // The units count as written only when both the service and the timer file exist.
    const bool written = fs::exists(folder / kService, error) && fs::exists(folder / kTimer, error);
    Say(written ? "units: " + (folder / kTimer).string() : std::string("units: not written (follow enable)"));
    PrintOut(fs::exists(StoredLoginPath(), error) ? "login for unattended runs: stored" : "login for unattended runs: none");
    // is-enabled reads the unit files itself; the rest needs the manager.
    std::string enabled = FirstLine(UserSystemctl({"is-enabled", kTimer}).output);
    if (enabled.empty())
        enabled = "not found";
    // show-environment serves as a probe for the manager. When it fails, is-active and the next
    // elapse time are not asked for.
    if (UserSystemctl({"show-environment"}).status != 0) {
        PrintOut("timer: " + enabled + "; no user systemd answered");
    } else {
        PrintOut("timer: " + enabled + ", " + FirstLine(UserSystemctl({"is-active", kTimer}).output));
        const std::string next =
            FirstLine(UserSystemctl({"show", kTimer, "--property=NextElapseUSecRealtime", "--value"}).output);
        PrintOut("next run: " + (next.empty() ? std::string("none planned") : next));
    }
    // An empty text from LastRun means no run is recorded.
    const std::string last = LastRun();
    PrintOut("last run: " + (last.empty() ? std::string("none yet") : last));
    return 0;
}
