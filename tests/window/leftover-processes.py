#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a bare X server without a session bus: after its window is closed, nothing it
started may still run.

Usage: leftover-processes.py <inkreel binary>. Starts its own Xvfb on a free display and runs the
program there with DBUS_SESSION_BUS_ADDRESS unset, in a temporary home whose settings send the
version check to a closed port on 127.0.0.1; once without and once with a site login (with one,
start-up asks the secret store). The window is closed the way a window manager closes it
(WM_DELETE_WINDOW). Every process the program starts inherits a marker in its environment; any
process still carrying it after the program has ended is a leftover. Exits 77 (skipped) without
Xvfb.
"""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import uuid

MARKER = "INKREEL_LEFTOVER_MARK"


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class X11:
    """Just enough Xlib to find a top-level window by title and ask it to close."""

    def __init__(self, display_name):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display_name)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def atom(self, name):
        return self.x.XInternAtom(self.display, name.encode(), 0)

    def title(self, window):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, rest = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        # AnyPropertyType: Qt writes the title as UTF8_STRING.
        if self.x.XGetWindowProperty(self.display, window, self.atom("_NET_WM_NAME"), 0, 1024, 0, 0,
                                     kind, fmt, count, rest, data) != 0 or not data:
            return ""
        text = ctypes.string_at(data, count.value).decode("utf-8", "replace")
        self.x.XFree(data)
        return text

    def top_level(self, prefix):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.x.XDefaultRootWindow(self.display), root, parent,
                                 children, count):
            return None
        found = None
        for i in range(count.value):
            if self.title(children[i]).startswith(prefix):
                found = children[i]
                break
        if children:
            self.x.XFree(children)
        return found

    def ask_to_close(self, window):
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XSync(self.display, 0)


def marked_processes(mark):
    """(pid, command line) of every process whose environment carries the marker."""
    wanted = f"{MARKER}={mark}".encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # gone meanwhile, or not ours
        found.append((int(name), command))
    return found


def start_xvfb():
    """Xvfb on a display number it picks itself; returns (process, ":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        xvfb.wait()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def write_settings(home, closed_port, login):
    os.makedirs(os.path.join(home, "config", "inkreel"))
    os.makedirs(os.path.join(home, "downloads"))
    with open(os.path.join(home, "config", "inkreel", "inkreel.conf"), "w") as f:
        f.write(f"[Main]\nsave_patch={home}/downloads/\n")
        if login:
            f.write("[login_set]\nuid=reader1\n")
        f.write(f"[Proxy_set]\non=1\nserver=127.0.0.1\nport={closed_port}\n")


def program_environment(home, display, mark):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("DBUS_") and k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                                      "XAUTHORITY", "SESSION_MANAGER")}
    run = os.path.join(home, "run")
    os.mkdir(run, 0o700)
    env.update({"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                "XDG_RUNTIME_DIR": run, "XDG_CACHE_HOME": os.path.join(home, "cache"),
                "XDG_DATA_HOME": os.path.join(home, "data"), "QT_QPA_PLATFORM": "xcb",
                MARKER: mark})
    return env


def wait_for(what, seconds, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = what()
        if result:
            return result
        time.sleep(step)
    return None


def run_case(program, login):
    """Runs the program once on a fresh X server; returns what went wrong."""
    home = tempfile.mkdtemp(prefix="inkreel-leftovers-")
    mark = uuid.uuid4().hex
    # Bound but never listening: the version check through this proxy is refused at once.
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    log = tempfile.TemporaryFile()
    xvfb, display = start_xvfb()
    x11 = None
    failures = []
    try:
        write_settings(home, closed.getsockname()[1], login)
        x11 = X11(display)
        app = subprocess.Popen([program], env=program_environment(home, display, mark),
                               start_new_session=True, stdout=subprocess.DEVNULL, stderr=log)
        window = wait_for(lambda: x11.top_level("Inkreel") or app.poll() is not None, 60)
        if not window or window is True:
            failures.append("the window never showed")
        else:
            # A moment for whatever the toolkit connects to once its event loop runs.
            time.sleep(2)
            x11.ask_to_close(window)
            try:
                code = app.wait(60)
                if code != 0:
                    failures.append(f"the program ended with {code} after the close")
            except subprocess.TimeoutExpired:
                failures.append("the program did not end after its window was closed")
        if app.poll() is None:
            app.kill()
            app.wait()
        left = marked_processes(mark)
        if left:
            failures.append("left running after the program ended:\n" +
                            "\n".join(f"  {pid} {command}" for pid, command in left))
    finally:
        for pid, _ in marked_processes(mark):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        if x11:
            x11.close()
        xvfb.terminate()
        xvfb.wait()
        closed.close()
        shutil.rmtree(home, ignore_errors=True)
        if failures:
            log.seek(0)
            sys.stderr.write(log.read().decode(errors="replace"))
        log.close()
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not shutil.which("Xvfb"):
        print("skipped: no Xvfb")
        return 77
    failed = False
    # Without a login only the toolkit looks for a bus; with one, start-up also asks the secret store.
    for name, login in (("without a login", False), ("with a login", True)):
        failures = run_case(sys.argv[1], login)
        for failure in failures:
            print(f"FAILED {name}: {failure}")
        if not failures:
            print(f"ok {name}: no process left behind")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
