// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the user's settings read-only and building the console view on them.
#include "cli/session.h"

#include "cli/output.h"
#include "platform/passwordkeeper.h"
#include "platform/secretstore.h"
#include "settings/applysettings.h"
#include "settings/datafolder.h"
#include "settings/settingsstore.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/trim.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

std::optional<ProxyOverride> ParseProxy(const std::string& text)
{
    // The last colon splits the string, so the host itself may contain colons. "proxy:8080" gives
    // host "proxy" and port 8080; ":8080" is rejected because the colon is at 0.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    int port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    // This rejects an empty port ("host:"), trailing characters ("host:80x"), and ports outside 1
    // to 65535 ("host:0").
    if (begin == end || ec != std::errc() || ptr != end || port < 1 || port > 65535)
        return std::nullopt;
    return ProxyOverride{true, text.substr(0, colon), port};
}

Settings LoadUserSettings()
{
    const std::string defaultSave = DefaultSaveFolder();
    Settings settings = LoadSettings(ConfPath(), defaultSave);
    std::error_code error;
    // lstpatch is GBK, so it is converted for the filesystem check. The error_code overload keeps
    // a failing check from throwing; it counts as "not a directory" and the default is used.
    if (!std::filesystem::is_directory(codepage::GbkToUtf8(settings.lstpatch), error))
        settings.lstpatch = codepage::Utf8ToGbk(defaultSave);
    return settings;
}

std::unique_ptr<ConsoleView> MakeView(Settings settings, const ProxyOverride& proxy,
                                      std::optional<std::string> given)
{
    // `uid` is copied because `settings` is moved into the other overload right after.
    const std::string uid = settings.uid;
    auto password = [uid, given] {
        if (given)
            return *given;
        // The secret store is only opened when the lambda runs and no password was given.
        SecretStore store;
        PasswordKeeper keeper(&store);
        return keeper.get(uid);
    };
    return MakeView(std::move(settings), proxy, std::function<std::string()>(password));
}

std::unique_ptr<ConsoleView> MakeView(Settings settings, const ProxyOverride& proxy,
                                      std::function<std::string()> password)
{
    // The settings' proxy is read before `settings` is moved into the view.
    const ProxySetting fromSettings = ProxyFor(settings);
    auto view = std::make_unique<ConsoleView>(std::move(settings), std::move(password));
    // An override wins even with an empty host, and any port error in the settings then goes
    // unreported.
    if (proxy.given) {
        view->setProxy(proxy.host, proxy.port);
        return view;
    }
    if (!fromSettings.error.empty())
        PrintErr("inkreel-cli: proxy port: " + fromSettings.error);
    view->setProxy(fromSettings.host, fromSettings.port.value_or(0));
    return view;
}

BookmarkStore UserBookmarks()
{
    return BookmarkStore(DataFolder());
}

int ErrorMaxOf(const Settings& settings)
{
    // For example, "3" becomes 5, "150" becomes 99, and " 12 " becomes 12 after trimming.
    const std::optional<int> value = SettingsInteger(Trim(settings.ErrorMax));
    return value ? std::clamp(*value, 5, 99) : 5;
}

std::string ReadPasswordFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("Cannot read the password file " + path);
    std::string line;
    std::getline(in, line);
    // Strips the carriage return of a CRLF file; an empty file yields "".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // A line that is valid UTF-8 is converted to GBK; any other line is kept byte for byte.
    return codepage::IsValidUtf8(line) ? codepage::Utf8ToGbk(line) : line;
}

std::string StoredLoginPath()
{
    return DataFolder() + "/follow.password";
}
