# SPDX-License-Identifier: GPL-3.0-or-later
r"""Registry of the invented hosts the sample-site server answers for, and what site modules build on.

Each module in this folder registers its hosts when imported, usually through a Site:

    from sites import Site, Response

    site = Site("comics.example.test")

    @site.route(r"/comic/(\d+)/")
    def index(req, number):
        return Response(body=f"<h1>comic {number}</h1>", charset="gbk")
"""

import importlib
import pkgutil
import re
import threading
import urllib.parse

# Guards `state` and whatever counters site modules keep; handlers run on many threads.
lock = threading.RLock()

# Values set by tests through http://control.inkreel.test/set?key=value (for example
# "comic7.chapters=12"); site modules read them to change what they serve. Cleared by /reset.
state = {}

_handlers = {}
_reset_hooks = []


class Request:
    """One request as a site handler sees it."""

    def __init__(self, method, host, target, headers, body):
        self.method = method
        self.host = host
        self.target = target  # path with query, as sent
        split = urllib.parse.urlsplit(target)
        self.path = split.path or "/"
        self.query = {k: v[0] for k, v in urllib.parse.parse_qs(split.query, keep_blank_values=True).items()}
        self.headers = headers  # email.message.Message: case-insensitive .get(name)
        self.body = body

    def form(self):
        """Fields of an application/x-www-form-urlencoded body, in order (GBK bytes kept as latin-1)."""
        return urllib.parse.parse_qsl(self.body.decode("latin-1"), keep_blank_values=True, encoding="latin-1")

    def number(self, name, default):
        """Query parameter `name` as an integer, `default` when absent or not a number."""
        try:
            return int(self.query[name])
        except (KeyError, ValueError):
            return default


class Response:
    """What a handler answers, including the faults the server can inject while sending it.

    body         bytes, or str encoded with `charset` (which is then named in Content-Type)
    headers      extra (name, value) pairs, in order; names may repeat (Set-Cookie)
    length       Content-Length to announce (default: the body's length); None omits the header and
                 the connection is closed to end the body
    send_only    send only this many body bytes, then close the connection
    delay_ms     sleep before the status line
    stall_after  send this many body bytes, sleep `stall_ms`, then send the rest
    close        close the connection after this response
    drop         close the connection without any answer (a request that fails)
    """

    def __init__(self, status=200, body=b"", content_type="text/html", charset=None, headers=(),
                 length=-1, send_only=None, delay_ms=0, stall_after=None, stall_ms=0, close=False, drop=False):
        if isinstance(body, str):
            charset = charset or "utf-8"
            body = body.encode(charset)
        if charset and content_type:
            content_type += f"; charset={charset}"
        self.status = status
        self.body = body
        self.content_type = content_type
        self.headers = list(headers)
        self.length = len(body) if length == -1 else length
        self.send_only = send_only
        self.delay_ms = delay_ms
        self.stall_after = stall_after
        self.stall_ms = stall_ms
        self.close = close
        self.drop = drop


def text(body, status=200):
    """A plain-text answer."""
    return Response(status, body, content_type="text/plain", charset="utf-8")


def redirect(location, status=302):
    return Response(status, f'<a href="{location}">moved</a>', headers=[("Location", location)])


def register(host, handler):
    """Serve `host` with `handler(request) -> Response`."""
    _handlers[host.lower()] = handler


def handler_for(host):
    return _handlers.get(host.lower())


def hosts():
    return sorted(_handlers)


def on_reset(hook):
    """Call `hook()` whenever the tests reset the server (for counters a module keeps itself)."""
    _reset_hooks.append(hook)
    return hook


def reset():
    with lock:
        state.clear()
        for hook in _reset_hooks:
            hook()


class Site:
    """Routes the paths of one or more hosts to functions by regular expression (whole path)."""

    def __init__(self, *hosts):
        self._routes = []
        for host in hosts:
            register(host, self)

    def route(self, pattern, methods=("GET", "HEAD", "POST")):
        """Decorator: `fn(request, *groups)` answers paths matching `pattern`."""
        def add(fn):
            self._routes.append((re.compile(pattern), methods, fn))
            return fn
        return add

    def __call__(self, req):
        for regex, methods, fn in self._routes:
            match = regex.fullmatch(req.path)
            if match and req.method in methods:
                return fn(req, *match.groups())
        return Response(404, f"<h1>404 Not Found</h1><p>{req.path}</p>")


def load_all():
    """Import every module of this folder, so each registers its hosts."""
    for module in pkgutil.iter_modules(__path__):
        importlib.import_module(f"{__name__}.{module.name}")
