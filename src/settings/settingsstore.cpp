// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the settings file key by key.
#include "settings/settingsstore.h"

#include "text/asciicase.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "platform/inifile.h"
#include "text/trim.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>

namespace {

// Bounds of the retry count ("errormax"), applied both when loading and before saving.
constexpr int kRetryMin = 5;
constexpr int kRetryMax = 99;
constexpr const char* kDefaultPort = "8080";

int ReadInteger(const IniContents& file, const char* section, const char* key, int fallback)
{
    return SettingsInteger(file.readString(section, key)).value_or(fallback);
}

// The fallback goes in as 1 or 0; any non-zero number, such as "2" or "-1", reads as true.
bool ReadBool(const IniContents& file, const char* section, const char* key, bool fallback)
{
    return ReadInteger(file, section, key, fallback ? 1 : 0) != 0;
}

const char* BoolText(bool value)
{
    return value ? "1" : "0";
}

// Only the last level is made, so a missing parent fails and throws; an existing entry of that
// name counts as done.
void CreateFolderOneLevel(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST)
        return;
    throw FileError("Cannot create the folder \"" + folder + "\": " + std::strerror(errno));
}

} // namespace

std::string SettingsFilePath(const std::string& dataFolder)
{
    return dataFolder + "/inkreel.conf";
}

// from_chars takes no "+", so one leading "+" is dropped first unless a "-" follows, which keeps
// "+-5" failing. "+42" gives 42; "+" alone, " 42", "42x" and values outside int range give
// nothing. No spaces are trimmed here: callers trim.
std::optional<int> SettingsInteger(std::string_view text)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// For example 8 stays 8, while 0, 17 or nothing give 4.
int JobsOrDefault(std::optional<int> jobs)
{
    return jobs && *jobs >= kJobsMin && *jobs <= kJobsMax ? *jobs : kJobsDefault;
}

Settings LoadSettings(const std::string& confPath, const std::string& defaultSaveFolder,
                      std::string* legacyPassword)
{
    const IniContents file = IniFile(confPath).read();
    Settings s;
    s.lstpatch = file.readString("Main", "save_patch", codepage::Utf8ToGbk(defaultSaveFolder));
    s.lstmode1 = ReadBool(file, "Main", "lstmode", false);
    s.ctcset = ReadBool(file, "Main", "ctc_cnc", true);
    s.renameset = ReadBool(file, "Main", "autorename", true);
    s.AutoCheckall = ReadBool(file, "Main", "autocheckall", false);
    s.Skipdown = ReadBool(file, "down_set", "skipdown", true);
    // A missing or non-numeric value gives 5; the clamp then turns "3" into "5" and "120" into
    // "99".
    int retries = ReadInteger(file, "down_set", "errormax", kRetryMin);
    s.ErrorMax = std::to_string(std::clamp(retries, kRetryMin, kRetryMax));
    s.downjobs = JobsOrDefault(SettingsInteger(Trim(file.readString("down_set", "jobs"))));
    // Anything but "cbz" is the folder form, the default.
    s.SaveCbz = EqualsIgnoringAsciiCase(Trim(file.readString("down_set", "format", "folder")), "cbz");
    s.uid = file.readString("login_set", "uid");
    if (legacyPassword)
        *legacyPassword = file.readString("login_set", "upwd");
    s.Proxy_set = ReadBool(file, "Proxy_set", "on", false);
    s.Proxy_server = file.readString("Proxy_set", "server");
    s.Proxy_port = file.readString("Proxy_set", "port", kDefaultPort);
    s.aria2_rpc = file.readString("aria2", "rpc", kAria2DefaultAddress);
    return s;
}

void SaveSettings(const std::string& dataFolder, Settings& s)
{
    // A data folder that is missing and cannot be made throws FileError before any key is written.
    CreateFolderOneLevel(dataFolder);

    // The struct itself is changed, so the window shows what is written: retries "abc" become "5",
    // and a port "+081" becomes "81" while "x" becomes "8080".
    int retries = SettingsInteger(Trim(s.ErrorMax)).value_or(kRetryMin);
    s.ErrorMax = std::to_string(std::clamp(retries, kRetryMin, kRetryMax));
    std::optional<int> port = SettingsInteger(Trim(s.Proxy_port));
    s.Proxy_port = port ? std::to_string(*port) : kDefaultPort;

    // downjobs is held to kJobsMin..kJobsMax here as well, without changing the struct.
    IniFile(SettingsFilePath(dataFolder)).writeStrings({
        {"Main", "save_patch", s.lstpatch},
        {"Main", "lstmode", BoolText(s.lstmode1)},
        {"Main", "ctc_cnc", BoolText(s.ctcset)},
        {"Main", "autorename", BoolText(s.renameset)},
        {"Main", "autocheckall", BoolText(s.AutoCheckall)},
        {"down_set", "skipdown", BoolText(s.Skipdown)},
        {"down_set", "errormax", s.ErrorMax},
        {"down_set", "jobs", std::to_string(JobsOrDefault(s.downjobs))},
        {"down_set", "format", s.SaveCbz ? "cbz" : "folder"},
        {"login_set", "uid", Trim(s.uid)},
        // The password lives in the secret store; an empty value also blanks one an older version left.
        {"login_set", "upwd", ""},
        {"Proxy_set", "on", BoolText(s.Proxy_set)},
        {"Proxy_set", "server", Trim(s.Proxy_server)},
        {"Proxy_set", "port", Trim(s.Proxy_port)},
        {"aria2", "rpc", Trim(s.aria2_rpc)},
    });
}
