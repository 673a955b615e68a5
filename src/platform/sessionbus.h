// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the user's D-Bus session bus is there, and keeping the D-Bus libraries from starting one.
#pragma once

namespace sessionbus {

// True when the D-Bus libraries would find a session bus without starting one of their own:
// DBUS_SESSION_BUS_ADDRESS is set (neither empty nor "disabled:"), or it is unset and the user's
// socket $XDG_RUNTIME_DIR/bus exists. Never throws.
bool Present();

// Where Present() is false, sets DBUS_SESSION_BUS_ADDRESS to "disabled:", so that libdbus and GLib
// fail at once instead of autolaunching a bus through dbus-launch on the X display: such a bus,
// and the services it activates, outlive the program. Returns Present() as it was. Call it before
// any other thread starts (it changes the environment). Never throws.
bool PreventAutolaunch();

} // namespace sessionbus
