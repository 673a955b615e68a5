#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sample-site server: an HTTP proxy on 127.0.0.1 that serves the invented sites itself.

    python3 server.py [--port N] [--verbose]

Prints "PORT <n>" once listening. Requests arrive in absolute form ("GET http://host/path
HTTP/1.1") and go to the handler a module of sites/ registered for the host; unknown hosts get
502. It never connects anywhere. The pseudo-host control.inkreel.test answers the tests (see
README.md). When stdin is a pipe, the server exits as soon as it closes, so it never outlives the
process that started it.
"""

import argparse
import json
import os
import stat
import sys
import threading
import time
import traceback
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.dont_write_bytecode = True  # keep the source folder clean when the tests run it
import sites
from sites import Request, Response, text

CONTROL_HOST = "control.inkreel.test"


class Journal:
    """Requests and connections per host, for the tests to read."""

    def __init__(self):
        self._lock = threading.Lock()
        self._hosts = {}
        self._busy = {}  # host: [requests being answered now, the most at once]

    def _entry(self, host):
        return self._hosts.setdefault(host, {"connections": 0, "requests": []})

    def begin(self, host):
        """A request of `host` is being answered: counts how many are at once."""
        with self._lock:
            busy = self._busy.setdefault(host, [0, 0])
            busy[0] += 1
            busy[1] = max(busy[1], busy[0])

    def end(self, host):
        with self._lock:
            self._busy[host][0] -= 1

    def peak(self, host):
        """The most requests to the host that were being answered at one moment."""
        return self.counts(host)[2]

    def record(self, host, request, new_connection):
        with self._lock:
            entry = self._entry(host)
            entry["connections"] += 1 if new_connection else 0
            entry["requests"].append(request)

    def counts(self, host):
        with self._lock:
            entry = self._hosts.get(host, {"connections": 0, "requests": []})
            return len(entry["requests"]), entry["connections"], self._busy.get(host, [0, 0])[1]

    def dump(self):
        with self._lock:
            return json.dumps(self._hosts, ensure_ascii=False, indent=1)

    def reset(self):
        with self._lock:
            self._hosts.clear()
            for busy in self._busy.values():
                busy[1] = busy[0]


journal = Journal()


def control(req):
    """The tests' side door: /log, /count?host=h (requests, connections, most answered at once),
    /peak?host=h, /reset, /set?k=v&..., /get?key=k, /hosts."""
    if req.path == "/log":
        return Response(body=journal.dump(), content_type="application/json", charset="utf-8")
    if req.path == "/count":
        requests, connections, most = journal.counts(req.query.get("host", "").lower())
        return text(f"{requests} {connections} {most}\n")
    if req.path == "/peak":
        return text(f"{journal.peak(req.query.get('host', '').lower())}\n")
    if req.path == "/reset":
        journal.reset()
        sites.reset()
        return text("ok\n")
    if req.path == "/set":
        with sites.lock:
            sites.state.update(req.query)
        return text("ok\n")
    if req.path == "/get":
        with sites.lock:
            value = sites.state.get(req.query.get("key", ""))
        return text(value) if value is not None else text("unset\n", 404)
    if req.path == "/hosts":
        return text("".join(host + "\n" for host in sites.hosts()))
    return text("unknown control path\n", 404)


def split_target(target, host_header):
    """(host, path with query) of an absolute-form target, or of an origin-form one and its Host."""
    if "://" in target:
        parts = urllib.parse.urlsplit(target)
        path = (parts.path or "/") + (f"?{parts.query}" if parts.query else "")
        return (parts.hostname or "").lower(), path
    return host_header.split(":")[0].strip().lower(), target


class ProxyHandler(BaseHTTPRequestHandler):
    """One instance per TCP connection; answers every request that arrives on it."""

    protocol_version = "HTTP/1.1"
    verbose = False

    def setup(self):
        super().setup()
        self.hosts_served = set()  # a connection counts once for each host it served

    def do_GET(self):
        self.serve()

    do_POST = do_GET
    do_HEAD = do_GET

    def serve(self):
        self.honour_proxy_connection()
        host, target = split_target(self.path, self.headers.get("Host", ""))
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        req = Request(self.command, host, target, self.headers, body)
        if host == CONTROL_HOST:
            return self.send(control(req))
        headers = [f"{name}: {value}" for name, value in self.headers.items()]
        logged = {"method": self.command, "path": target, "headers": headers}
        if self.command == "POST":
            logged["body"] = body.decode("latin-1")
        journal.record(host, logged, host not in self.hosts_served)
        self.hosts_served.add(host)
        journal.begin(host)
        self.answering = host
        try:
            self.serve_logged(req, host)
        finally:
            self.answered()

    def answered(self):
        """Ends the count of a request being answered; called before its last write, so a client
        that asks again as soon as it has the answer is never seen as asking twice at once."""
        if getattr(self, "answering", None) is not None:
            journal.end(self.answering)
            self.answering = None

    def serve_logged(self, req, host):
        with sites.lock:
            down = sites.state.get(f"down.{host}") == "1"
            slow = sites.state.get(f"slow.{host}", "0")
        if down:
            self.close_connection = True  # as a site that is down: no answer at all
            return
        r = self.answer(req)
        if r.drop:
            self.close_connection = True  # the request fails: no answer at all
            return
        if slow.isdigit():
            r.delay_ms = max(r.delay_ms, int(slow))
        self.send(r)

    def answer(self, req):
        handler = sites.handler_for(req.host)
        if handler is None:
            return text(f"502 unknown host {req.host}\n", 502)
        try:
            return handler(req)
        except Exception:
            return text(traceback.format_exc(), 500)

    def honour_proxy_connection(self):
        # Clients talking to a proxy may say Proxy-Connection instead of Connection.
        if self.headers.get("Connection") is None:
            wish = (self.headers.get("Proxy-Connection") or "").lower()
            if wish == "close":
                self.close_connection = True
            elif wish == "keep-alive":
                self.close_connection = False

    def send(self, r):
        if r.delay_ms:
            time.sleep(r.delay_ms / 1000)
        keep_alive_10 = self.request_version == "HTTP/1.0" and not self.close_connection
        self.send_response(r.status)
        for name, value in r.headers:
            self.send_header(name, value)
        if r.content_type:
            self.send_header("Content-Type", r.content_type)
        if r.length is not None:
            self.send_header("Content-Length", str(r.length))
        if r.close or r.send_only is not None or r.length is None or self.close_connection:
            self.send_header("Connection", "close")  # also makes the handler close afterwards
        elif keep_alive_10:
            self.send_header("Connection", "keep-alive")
        if self.command == "HEAD" or not (r.body if r.send_only is None else r.body[:r.send_only]):
            self.answered()
        self.end_headers()
        if self.command == "HEAD":
            return
        body = r.body if r.send_only is None else r.body[:r.send_only]
        try:
            if r.stall_after is not None:
                self.wfile.write(body[:r.stall_after])
                self.wfile.flush()
                time.sleep(r.stall_ms / 1000)
                body = body[r.stall_after:]
            self.answered()
            self.wfile.write(body)
        except OSError:
            self.close_connection = True  # the client gave up

    def log_message(self, format, *args):
        if self.verbose:
            sys.stderr.write("sampleweb: %s\n" % (format % args))


def exit_when_stdin_closes():
    while os.read(0, 4096):
        pass
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description="Sample-site server for the tests.")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request to stderr")
    args = parser.parse_args()

    sites.load_all()
    ProxyHandler.verbose = args.verbose
    server = ThreadingHTTPServer(("127.0.0.1", args.port), ProxyHandler)
    server.daemon_threads = True
    server.request_queue_size = 64
    if stat.S_ISFIFO(os.fstat(0).st_mode):
        threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
