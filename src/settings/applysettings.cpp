// Login clean-up, proxy choice and the save that runs when the main tab opens.
#include "settings/applysettings.h"

#include "platform/passwordkeeper.h"
#include "settings/settingsstore.h"
#include "text/trim.h"

namespace {

// A GBK lead byte (0x81 to 0xFE) starts a two-byte character.
size_t GbkLength(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i, ++count) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size())
            ++i;
    }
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

ProxySetting ApplySettings(Settings& settings, const std::string& dataFolder, PasswordKeeper& keeper)
{
    CleanLogin(settings);
    // Before the file, so a settings file that cannot be written does not lose the password too.
    keeper.set(settings.uid, settings.upwd);
    SaveSettings(dataFolder, settings);
    return ProxyFor(settings);
}
