// SPDX-License-Identifier: GPL-3.0-or-later
// What every command starts from: the user's settings, read as the window reads them at start
// but never written, the proxy of this run, and the view the drivers work on.
#pragma once

#include "cli/consoleview.h"
#include "favorites/bookmarkstore.h"
#include "settings/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// --proxy HOST:PORT or --no-proxy for one run.
struct ProxyOverride {
    bool given = false;
    std::string host; // empty: no proxy
    int port = 0;
};

// Parses "HOST:PORT" (port 1 to 65535); nothing when malformed.
std::optional<ProxyOverride> ParseProxy(const std::string& text);

// The settings file of the data folder with its defaults; a save folder that no longer exists
// becomes the default one for this run. Writes nothing; never throws.
Settings LoadUserSettings();

// A console view on `settings` with the proxy of this run (the override, else the settings');
// the login password comes from the secret store as the window's does. A port text of the
// settings that is no number is reported on stderr and leaves the port at 0, as in the window.
// `password`, when given, is the login password of this run instead of the secret store's.
std::unique_ptr<ConsoleView> MakeView(Settings settings, const ProxyOverride& proxy,
                                      std::optional<std::string> password = std::nullopt);
// The same with the login password asked of `password` when a site first needs it.
std::unique_ptr<ConsoleView> MakeView(Settings settings, const ProxyOverride& proxy,
                                      std::function<std::string()> password);

// The first line of a password file, as the login box would hold it (GBK). Throws FileError when
// it cannot be read.
std::string ReadPasswordFile(const std::string& path);
// The login for unattended runs that "follow enable --password-file" stores, readable by the
// user alone.
std::string StoredLoginPath();

// The bookmark file of the data folder.
BookmarkStore UserBookmarks();

// The retry count of the settings, held within 5 to 99 (5 when not a number).
int ErrorMaxOf(const Settings& settings);
