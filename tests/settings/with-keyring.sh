#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under a private session bus with an unlocked gnome-keyring (password "pw"),
# in a temporary home that is removed afterwards, so the user's own keyring is never touched.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/inkreel-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/.local/share"
export XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export INKREEL_TEST_KEYRING=1
dbus-run-session -- sh -c \
    'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' keyring "$@"
