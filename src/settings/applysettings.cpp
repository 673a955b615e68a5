// SPDX-License-Identifier: GPL-3.0-or-later
// Login clean-up, proxy choice and the save that runs when the main tab opens.
#include "settings/applysettings.h"

#include "platform/passwordkeeper.h"
#include "settings/settingsstore.h"
#include "text/asciicase.h"
#include "text/trim.h"

namespace {

// Characters, not bytes: a Chinese character counts once.
size_t GbkLength(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += GbkCharWidth(text, i))
        ++count;
    return count;
}

} // namespace

void CleanLogin(Settings& settings)
{
    settings.uid = Trim(settings.uid);
    settings.upwd = Trim(settings.upwd);
    if (GbkLength(settings.uid) < 4 || GbkLength(settings.upwd) < 4) {
        settings.uid.clear();
        settings.upwd.clear();
    }
}

ProxySetting ProxyFor(const Settings& settings)
{
    if (!settings.Proxy_set)
        return {"", 0, ""};
    ProxySetting proxy{Trim(settings.Proxy_server), SettingsInteger(settings.Proxy_port), ""};
    if (!proxy.port)
        proxy.error = "'" + settings.Proxy_port + "' is not a valid integer value";
    return proxy;
}

ProxySetting ApplySettings(Settings& settings, const std::string& dataFolder, PasswordKeeper& keeper,
                           PasswordKeeper* rpcSecrets)
{
    CleanLogin(settings);
    settings.aria2_rpc = Trim(settings.aria2_rpc);
    // Before the file, so a settings file that cannot be written does not lose the secrets too.
    keeper.set(settings.uid, settings.upwd);
    if (rpcSecrets)
        rpcSecrets->set(settings.aria2_rpc, settings.aria2_secret);
    SaveSettings(dataFolder, settings);
    return ProxyFor(settings);
}
