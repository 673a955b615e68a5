// SPDX-License-Identifier: GPL-3.0-or-later
// The settings step run each time the main tab opens: login clean-up, saving, the proxy to use.
#pragma once

#include "settings/settings.h"

#include <optional>
#include <string>

class PasswordKeeper;

// The proxy both HTTP clients are to use.
struct ProxySetting {
    std::string host;        // trimmed server text; empty: no proxy
    std::optional<int> port; // nothing: the port text was not a whole number, leave the client's port
    std::string error;       // the conversion error to show when the port was not a whole number
};

// Trims the user name and password in place; when either has fewer than 4 characters (GBK
// characters, not bytes), both are emptied.
void CleanLogin(Settings& settings);

// The proxy of the settings: no host when the proxy is off (port 0); otherwise the trimmed server
// and the number in the port text, or the conversion error when it holds none. Never throws.
ProxySetting ProxyFor(const Settings& settings);

// CleanLogin and the RPC address trimmed, then the password goes to the keeper (secret store or
// session), the aria2 secret to `rpcSecrets` under that address (when given), and the settings to
// the file (SaveSettings), and the proxy to set on the page client (which the downloader copies)
// is returned. Throws FileError when the settings file cannot be written.
ProxySetting ApplySettings(Settings& settings, const std::string& dataFolder, PasswordKeeper& keeper,
                           PasswordKeeper* rpcSecrets = nullptr);
