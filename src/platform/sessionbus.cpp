// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the session bus the way libdbus and GLib do, minus their last resort of autolaunching.
#include "platform/sessionbus.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sessionbus {

namespace {

// An address that is set is used as it is, never autolaunched around; no D-Bus library knows this
// transport, so connecting to it fails at once.
constexpr const char* Disabled = "disabled:";

} // namespace

bool Present()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return *address != '\0' && std::strncmp(address, Disabled, std::strlen(Disabled)) != 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/')
        return false;
    const std::string socketPath = std::string(runtime) + "/bus";
    struct stat info {};
    // libdbus takes the socket only when it belongs to the user.
    return stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

bool PreventAutolaunch()
{
    if (Present())
        return true;
    setenv("DBUS_SESSION_BUS_ADDRESS", Disabled, 1);
    return false;
}

} // namespace sessionbus
