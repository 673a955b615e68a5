// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the settings from the settings file and saving them into it.
#pragma once

#include "settings/settings.h"

#include <optional>
#include <string>
#include <string_view>

// The settings file inside a data folder.
std::string SettingsFilePath(const std::string& dataFolder);

// Reads every key of the settings file with its default: a missing file or key gives the default,
// a boolean or number that is not a whole number gives the default, a non-zero number is true, and
// the retry count is held within 5 to 99. `defaultSaveFolder` is a file-system path (UTF-8); the
// struct holds it as program text. The password is never read into the struct: a plain "upwd"
// left by an older version is handed out through `legacyPassword` (empty when none) so the
// caller can move it to the secret store. The aria2 RPC secret is never in the file either.
// Never throws for a missing or unreadable file.
Settings LoadSettings(const std::string& confPath, const std::string& defaultSaveFolder,
                      std::string* legacyPassword = nullptr);

// Creates the data folder (one level) when missing and writes every key in the file's order.
// Normalises the struct first as the tab's boxes would: the retry count to a number within 5 to 99
// (5 when not a number), the port to its decimal number ("8080" when not a number). The password
// is written as an empty value, so a plain password left by an older version is blanked.
// Throws FileError when the folder or the file cannot be written; keys written before stay.
void SaveSettings(const std::string& dataFolder, Settings& settings);

// The whole number a settings text holds (optional sign, digits, nothing else), or nothing.
std::optional<int> SettingsInteger(std::string_view text);
// "同时下载" as stored: a number from kJobsMin to kJobsMax, else kJobsDefault.
int JobsOrDefault(std::optional<int> jobs);
