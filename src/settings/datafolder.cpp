// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder, the default save folder and the legacy settings move on Linux.
#include "settings/datafolder.h"

#include "text/errors.h"
#include "settings/settingsstore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// XDG says relative values are to be ignored.
std::string ConfigHome()
{
    std::string config = Env("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
        return config;
    return HomeFolder() + "/.config";
}

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The value of XDG_DOWNLOAD_DIR in user-dirs.dirs, "$HOME" expanded; empty when absent.
// The file's lines look like XDG_DOWNLOAD_DIR="$HOME/Downloads" with backslash escapes.
std::string DownloadDirSetting()
{
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    const std::string key = "XDG_DOWNLOAD_DIR";
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        at = line.find_first_not_of(" \t", at + key.size());
        if (at == std::string::npos || line[at] != '=')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line[at] != '"')
            continue;
        ++at;
        std::string path;
        if (line.compare(at, 5, "$HOME") == 0) {
            path = HomeFolder();
            at += 5;
        } else if (at >= line.size() || line[at] != '/') {
            continue;
        }
        for (; at < line.size() && line[at] != '"'; ++at) {
            if (line[at] == '\\' && at + 1 < line.size())
                ++at;
            path += line[at];
        }
        return path;
    }
    return "";
}

// Copies the file to a temporary name beside `to` and links it in, so `to` is never overwritten
// and never seen half written.
bool CopyWithoutOverwrite(const std::string& from, const std::string& to)
{
    std::string temp = to + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    close(fd);
    std::error_code error;
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, error);
    bool placed = !error && (link(temp.c_str(), to.c_str()) == 0
                             || (errno == EPERM
                                 && renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0));
    unlink(temp.c_str());
    return placed;
}

} // namespace

std::string DataFolder()
{
    return ConfigHome() + "/inkreel";
}

std::string ConfPath()
{
    return SettingsFilePath(DataFolder());
}

std::string BookmarkPath()
{
    return DataFolder() + "/inkreel.bookmark";
}

std::string DefaultSaveFolder()
{
    std::string downloads = DownloadDirSetting();
    std::error_code error;
    if (!downloads.empty() && std::filesystem::is_directory(downloads, error))
        return WithSlash(downloads);
    return WithSlash(HomeFolder());
}

std::string LegacySettingsPath()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    return program.parent_path().string() + "/inkreel_set.ini";
}

void EnsureDataFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        throw FileError("Cannot create the folder \"" + folder + "\": "
                        + (error ? error.message() : std::string("not a folder")));
}

bool MoveLegacySettings(const std::string& legacyPath, const std::string& confPath)
{
    struct stat info {};
    if (legacyPath.empty() || lstat(legacyPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (renameat2(AT_FDCWD, legacyPath.c_str(), AT_FDCWD, confPath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without RENAME_NOREPLACE: link() refuses an existing name just as well.
        if (link(legacyPath.c_str(), confPath.c_str()) == 0) {
            unlink(legacyPath.c_str());
            return true;
        }
    }
    if (errno != EXDEV && errno != EPERM)
        return false;
    if (!CopyWithoutOverwrite(legacyPath, confPath))
        return false;
    // The settings are in place even when the old file cannot be removed (a read-only program folder).
    unlink(legacyPath.c_str());
    return true;
}
