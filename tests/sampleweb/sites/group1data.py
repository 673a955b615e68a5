# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the sample sites 3 to 6 and the relay service.

- HOSTS: the program's host table, read from src/analysis/hosts.h, so the server and the program
  never disagree on a host name.
- Comic: one sample comic, its chapters and pages; a test adds chapters to a comic through the
  control host: /set?site<N>.<comic>.extra=<count> (for example site3.hero.extra=1) appends that
  many chapters, named "第<k>话 新", to its index page.
- picture(): deterministic picture bytes (5000 to 5999) for a path; with /set?pictures.stall=1
  every picture stops after half its bytes for a minute (a download to interrupt); with
  /set?pictures.missing=<text> a picture whose path holds that text answers 404.
- gzipped(), percent_u(), first_time(): the encodings and one-off faults the sites serve.
"""

import gzip
import io
import os
import re
import zlib

from sites import Response, lock, on_reset, state

_HOSTS_H = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        "..", "..", "..", "src", "analysis", "hosts.h")


def _load_hosts():
    with open(_HOSTS_H, encoding="utf-8") as source:
        return dict(re.findall(r'constexpr const char\* (\w+) = "([^"]*)";', source.read()))


HOSTS = _load_hosts()


class Comic:
    """A sample comic: `names` are its chapter names, oldest first; chapter k (1-based) has
    pages(k) pictures."""

    def __init__(self, site, key, title, state_text, date, names, pages=lambda k: 3 + k % 3):
        self.site, self.key, self.title, self.state, self.date = site, key, title, state_text, date
        self.names = list(names)
        self.pages = pages

    def chapter_names(self):
        """Chapter names, oldest first, with the chapters a test added."""
        with lock:
            value = state.get(f"site{self.site}.{self.key}.extra", "0")
        extra = max(int(value), 0) if value.isdigit() else 0
        count = len(self.names)
        return self.names + [f"第{count + k}话 新" for k in range(1, extra + 1)]


def picture(path):
    """A JPEG-looking picture of 5000 to 5999 bytes that depends only on the path."""
    seed = zlib.crc32(path.encode("utf-8"))
    size = 5000 + seed % 1000
    data = b"\xff\xd8\xff\xe0" + bytes((seed + i * 31) & 0xFF for i in range(size - 4))
    with lock:
        stall = state.get("pictures.stall") == "1"
        missing = state.get("pictures.missing")
    if missing and missing in path:
        return Response(404, "<h1>404</h1>")
    if stall:
        return Response(body=data, content_type="image/jpeg", stall_after=size // 2, stall_ms=60000)
    return Response(body=data, content_type="image/jpeg")


def gzipped(data):
    """A gzip member of the bytes, as some servers send pages without saying so."""
    out = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0) as member:
        member.write(data)
    return out.getvalue()


def percent_u(text):
    """Every character as %uXXXX, the escape the pages of sites 5 and 6 use."""
    return "".join(f"%u{ord(c):04X}" for c in text)


_seen = set()
on_reset(_seen.clear)


def first_time(key):
    """True the first time `key` is asked for since the last reset."""
    with lock:
        if key in _seen:
            return False
        _seen.add(key)
        return True


def counter(key):
    """How often `key` was asked for before, counting this call (0 the first time)."""
    with lock:
        value = _counters.get(key, 0)
        _counters[key] = value + 1
        return value


_counters = {}
on_reset(_counters.clear)


def find_chapter(comics, key, k):
    """(comic, k) of chapter k (a number or its text) of comics[key]; (None, k) when there is none."""
    comic, k = comics.get(key), int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return None, k
    return comic, k
