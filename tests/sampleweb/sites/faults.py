# SPDX-License-Identifier: GPL-3.0-or-later
"""faults.inkreel.test: one path per fault a client must survive (see ../README.md)."""

import gzip
import io

from sites import Response, Site, lock, on_reset, redirect, text

HOST = "faults.inkreel.test"
BASE = f"http://{HOST}"
site = Site(HOST)

# The same Chinese text, served once in GBK and once in UTF-8.
CHINESE = "<html><head><title>漫画测试</title></head><body><p>第1话 开始</p></body></html>"
GZIP_TEXT = "<html><body>" + "<p>compressed page line</p>\n" * 40 + "</body></html>"

_flaky_failures = {}  # name -> failures served so far
on_reset(_flaky_failures.clear)


@site.route(r"/ok")
def ok(req):
    return Response(body="<html><body>ok</body></html>")


@site.route(r"/redirect(?:/(\d+))?")
def redirect_chain(req, hops):
    """/redirect/N redirects to /redirect/N-1 ... /redirect/1 to /ok; ?to=URL sends there instead."""
    if "to" in req.query:
        return redirect(req.query["to"], req.number("status", 302))
    hops = int(hops or 1)
    if hops <= 0:
        return ok(req)
    target = f"{BASE}/redirect/{hops - 1}" if hops > 1 else f"{BASE}/ok"
    return redirect(target, req.number("status", 302))


@site.route(r"/notfound")
def not_found(req):
    return Response(404, "<html><body>no such page</body></html>")


@site.route(r"/status/(\d+)")
def status(req, code):
    """That status; one Set-Cookie line per query parameter."""
    headers = [("Set-Cookie", f"{name}={value}; path=/") for name, value in req.query.items()]
    return Response(int(code), f"<html><body>status {code}</body></html>", headers=headers)


@site.route(r"/empty")
def empty(req):
    return Response(body=b"")


@site.route(r"/cut")
def cut(req):
    """Announces `size` bytes (default 1000), sends `sent` of them (default half), closes."""
    size = req.number("size", 1000)
    body = bytes(ord("a") + i % 26 for i in range(size))
    return Response(body=body, content_type="text/plain", send_only=req.number("sent", size // 2))


@site.route(r"/nolength")
def no_length(req):
    return Response(body="<html><body>no length, ended by close</body></html>", length=None)


@site.route(r"/slow")
def slow(req):
    return Response(body="<html><body>slow ok</body></html>", delay_ms=req.number("ms", 1000))


@site.route(r"/stall")
def stall(req):
    """Sends the headers and half the body, stalls `ms`, then sends the rest."""
    body = b"<html><body>" + b"x" * 200 + b"</body></html>"
    return Response(body=body, stall_after=len(body) // 2, stall_ms=req.number("ms", 60000))


def _gzip(data, name):
    out = io.BytesIO()
    with gzip.GzipFile(filename=name, mode="wb", fileobj=out, mtime=0) as member:
        member.write(data)
    return out.getvalue()


@site.route(r"/gzip/(named|plain|encoded)")
def gzipped(req, kind):
    """named: member with a file name; plain: without; both sent as raw bytes with no
    Content-Encoding. encoded: plain member with Content-Encoding: gzip."""
    body = _gzip(GZIP_TEXT.encode(), "page.html" if kind == "named" else "")
    headers = [("Content-Encoding", "gzip")] if kind == "encoded" else []
    return Response(body=body, content_type="text/html", headers=headers)


@site.route(r"/cookie")
def cookie(req):
    """One Set-Cookie line per query parameter; two fixed ones without parameters."""
    pairs = list(req.query.items()) or [("session", "abc123"), ("visit", "1")]
    headers = [("Set-Cookie", f"{name}={value}; path=/") for name, value in pairs]
    return Response(body="<html><body>cookies set</body></html>", headers=headers)


@site.route(r"/quotes")
def quotes(req):
    """A page quoting its attributes with apostrophes."""
    return Response(body="<html><body><a href='/ok'>it's</a></body></html>")


@site.route(r"/gbk")
def gbk(req):
    return Response(body=CHINESE, charset="gbk")


@site.route(r"/utf8")
def utf8(req):
    return Response(body=CHINESE, charset="utf-8")


@site.route(r"/walk/(\d+)")
def walk(req, page):
    """Page i of a chapter of `of` pages (default 5), with a picture and a link to the next;
    page `empty` answers 200 with an empty body."""
    page, count = int(page), req.number("of", 5)
    if not 1 <= page <= count:
        return Response(404, "<html><body>no such page</body></html>")
    if page == req.number("empty", 0):
        return Response(body=b"")
    following = f'<a href="{BASE}/walk/{page + 1}?of={count}">next</a>' if page < count else ""
    return Response(body=f'<html><body><p>page {page} of {count}</p>'
                         f'<img src="{BASE}/pic/{page}.jpg">{following}</body></html>')


@site.route(r"/flaky/([^/]+)")
def flaky(req, name):
    """Answers 500 to the first `fails` requests (default 2) for `name`, then 200; with
    `empty=1` the first answers are 200 with an empty body instead."""
    with lock:
        failed = _flaky_failures.get(name, 0)
        if failed < req.number("fails", 2):
            _flaky_failures[name] = failed + 1
            if req.number("empty", 0):
                return Response(body=b"")
            return Response(500, f"<html><body>failure {failed + 1}</body></html>")
    return Response(body=f"<html><body>{name} ok after {failed} failures</body></html>")


def picture_bytes(number, size):
    """Deterministic picture data: a JPEG start marker, then bytes that depend on the number."""
    head = b"\xff\xd8\xff\xe0"
    return (head + bytes((number * 7 + i * 13) & 0xFF for i in range(max(size - len(head), 0))))[:size]


@site.route(r"/pic/(\d+)\.(\w+)")
def picture(req, number, ext):
    """`size` bytes (default 6000). Honours "Range: bytes=a-" with 206; with `cut=K` a request
    without Range gets only K bytes before the connection closes (for resumed downloads)."""
    data = picture_bytes(int(number), req.number("size", 6000))
    kind = "image/png" if ext == "png" else "image/gif" if ext == "gif" else "image/jpeg"
    wanted = req.headers.get("Range", "")
    if wanted.startswith("bytes=") and wanted.endswith("-") and wanted[6:-1].isdigit():
        start = int(wanted[6:-1])
        if start >= len(data):
            return Response(416, b"", content_type=None)
        span = f"bytes {start}-{len(data) - 1}/{len(data)}"
        return Response(206, data[start:], content_type=kind, headers=[("Content-Range", span)])
    return Response(body=data, content_type=kind, send_only=req.number("cut", None))


@site.route(r"/echo")
def echo(req):
    """The request line, the header lines and the body, as received."""
    head = "".join(f"{name}: {value}\r\n" for name, value in req.headers.items())
    return Response(body=f"{req.method} {req.target}\r\n{head}\r\n".encode("latin-1") + req.body,
                    content_type="text/plain")


@site.route(r"/form", methods=("POST",))
def form(req):
    """The posted form fields, one "name=value" line each (values decoded, bytes kept)."""
    lines = "".join(f"{name}={value}\n" for name, value in req.form())
    return Response(body=lines.encode("latin-1"), content_type="text/plain")


@site.route(r"/")
def home(req):
    return text("faults.inkreel.test: see tests/sampleweb/README.md")
