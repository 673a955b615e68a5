// SPDX-License-Identifier: GPL-3.0-or-later
// The settings steps of start-up, in the order the window relies on.
#include "settings/settingsstartup.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "platform/passwordkeeper.h"
#include "settings/datafolder.h"
#include "settings/settingsstore.h"
#include "text/trim.h"

#include <filesystem>
#include <system_error>

namespace {

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool FolderExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

Settings Defaults(const SettingsPaths& paths)
{
    Settings settings;
    settings.lstpatch = codepage::Utf8ToGbk(paths.defaultSaveFolder);
    return settings;
}

// Saves a copy, so the port and retry count the window shows stay as they were read.
void SaveCopy(const SettingsPaths& paths, const Settings& settings)
{
    Settings copy = settings;
    SaveSettings(paths.dataFolder, copy);
}

// A plain password of an older version goes to the keeper; once the secret store holds it, the
// file is rewritten without it rather than left in the clear until the next save.
void MoveLegacyPassword(const SettingsPaths& paths, SettingsStartup& result, const std::string& legacy,
                        PasswordKeeper& keeper)
{
    result.legacyPasswordFound = true;
    result.settings.upwd = legacy;
    if (result.settings.uid.empty() || !keeper.set(result.settings.uid, legacy))
        return;
    result.legacyPasswordStored = true;
    try {
        SaveCopy(paths, result.settings);
    } catch (const FileError&) {
        // The file stays as it was; the next save that succeeds blanks the password.
    }
}

} // namespace

SettingsPaths StandardSettingsPaths()
{
    return {DataFolder(), ConfPath(), LegacySettingsPath(), DefaultSaveFolder()};
}

SettingsStartup RunSettingsStartup(const SettingsPaths& paths, PasswordKeeper& keeper, PasswordKeeper* rpcSecrets)
{
    SettingsStartup result;
    result.settings = Defaults(paths);
    try {
        EnsureDataFolder(paths.dataFolder);
        MoveLegacySettings(paths.legacyPath, paths.confPath);
        if (!FileExists(paths.confPath)) {
            result.firstRun = true;
            return result;
        }
        std::string legacy;
        result.settings = LoadSettings(paths.confPath, paths.defaultSaveFolder, &legacy);
        if (!legacy.empty())
            MoveLegacyPassword(paths, result, legacy, keeper);
        else
            result.settings.upwd = keeper.get(result.settings.uid);
        if (rpcSecrets)
            result.settings.aria2_secret = rpcSecrets->get(Trim(result.settings.aria2_rpc));

        result.proxy = ProxyFor(result.settings);
        if (!result.proxy.error.empty()) {
            result.error = result.proxy.error;
            return result;
        }
        if (!FolderExists(codepage::GbkToUtf8(result.settings.lstpatch))) {
            result.settings.lstpatch = codepage::Utf8ToGbk(paths.defaultSaveFolder);
            result.saveFolderReset = true;
            SaveCopy(paths, result.settings);
        }
    } catch (const InkreelError& error) {
        result.error = error.what();
    }
    return result;
}
