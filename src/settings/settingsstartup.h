// SPDX-License-Identifier: GPL-3.0-or-later
// The settings part of the program's start: data folder, legacy file, loading, proxy and save
// folder checks, in that order, with what the window has to show for each outcome.
#pragma once

#include "settings/applysettings.h"
#include "settings/settings.h"

#include <string>

class PasswordKeeper;

// The files start-up works on; file-system paths (UTF-8).
struct SettingsPaths {
    std::string dataFolder;
    std::string confPath;          // the settings file inside dataFolder
    std::string legacyPath;        // a settings file of an older version, moved into dataFolder
    std::string defaultSaveFolder; // with its trailing "/"
};

// The paths of this user and program (DataFolder(), ConfPath(), LegacySettingsPath(),
// DefaultSaveFolder()).
SettingsPaths StandardSettingsPaths();

// What start-up found. The window copies `settings` into its controls in every case, then:
//  - firstRun: no settings file existed. Show the settings tab (client height 246); `settings` are
//    the defaults with the default save folder; nothing was written (the file is first written
//    when the user opens the main tab). `proxy` is off.
//  - error not empty: show it in an error message box; the window opens all the same on the main
//    tab. Either the data folder could not be created (then `settings` are the defaults and the
//    proxy is off), or the proxy port is not a whole number (then the save-folder check did not
//    run; `proxy.host` is set and `proxy.port` is empty: set the host on the page client and leave
//    its port as it is), or a needed save failed.
//  - saveFolderReset: the saved save folder no longer existed; it was replaced by the default and
//    the settings file was rewritten at once.
//  - legacyPasswordFound: the file held a plain password of an older version; it is in
//    `settings.upwd` and was handed to the keeper; when the secret store took it
//    (legacyPasswordStored) the file was rewritten at once without it (a failing rewrite is not
//    reported), otherwise the next save blanks it.
// The proxy is what the page client (and, through it, the downloader) uses from the first request on:
// setProxy(proxy.host, proxy.port.value_or(client.proxyPort())).
struct SettingsStartup {
    Settings settings;
    bool firstRun = false;
    bool saveFolderReset = false;
    bool legacyPasswordFound = false;
    bool legacyPasswordStored = false;
    ProxySetting proxy;
    std::string error;
};

// Runs the settings steps of start-up in order: create the data folder, move the legacy settings
// file in (never over an existing one), detect the first run, load the settings (and the password
// from the keeper, and the aria2 secret of the RPC address from `rpcSecrets` when given), work out
// the proxy, reset a vanished save folder. Never throws: failures come back in `error` as
// described above.
SettingsStartup RunSettingsStartup(const SettingsPaths& paths, PasswordKeeper& keeper,
                                   PasswordKeeper* rpcSecrets = nullptr);
