// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files on Linux: the data folder, its two files, the default save
// folder and the settings file of an older version beside the program.
#pragma once

#include <string>

// All paths are file-system paths (UTF-8 as the environment gives them), without a trailing "/"
// unless said otherwise.

// $XDG_CONFIG_HOME/inkreel, or ~/.config/inkreel when XDG_CONFIG_HOME is unset, empty or relative.
std::string DataFolder();
// The settings file in the data folder.
std::string ConfPath();
// The favorites file in the data folder.
std::string BookmarkPath();
// The user's download folder (XDG_DOWNLOAD_DIR of user-dirs.dirs) when it exists, else the home
// folder; always with a trailing "/".
std::string DefaultSaveFolder();
// "inkreel_set.ini" in the folder of the running program (empty when that folder is unknown).
std::string LegacySettingsPath();

// Creates the folder and any missing parents. Throws FileError naming the folder on failure.
void EnsureDataFolder(const std::string& folder);

// Moves the legacy settings file to confPath without ever overwriting it: when confPath exists,
// or anything else fails, nothing changes and false is returned. Never throws.
bool MoveLegacySettings(const std::string& legacyPath, const std::string& confPath);
