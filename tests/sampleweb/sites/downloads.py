# SPDX-License-Identifier: GPL-3.0-or-later
"""downloads.inkreel.test and downloads2.inkreel.test: pictures for the built-in downloader.

The downloader sends no query, so sizes and faults are given in the path:

    /pic/S/name            S bytes; "Range: bytes=a-" answers 206 with the rest
    /cut/S/K/name          as /pic, but a request without Range gets only K bytes, then the connection closes
    /norange/S/K/name      ignores Range (always 200 with the whole picture); the first request per
                           path gets only K bytes
    /trickle/S/K/name      a request without Range gets K bytes; a range request gets one byte; each
                           answer then closes the connection
    /drip/S/K/name         as /trickle, but a range request gets two bytes: the last one again and
                           one new byte, so every resumption brings a little
    /nolength/S/name       S bytes without Content-Length, ended by closing the connection
    /stall/S/name          half the picture, then a pause of a minute before the rest
    /redirect/S/name       302 to /pic/S/name
    /fail/name             500, always

The picture bytes depend only on their position: byte i is (31 i + 7 (i >> 8)) mod 256.
"""

from sites import Response, Site, lock, on_reset, redirect

HOST = "downloads.inkreel.test"
site = Site(HOST, "downloads2.inkreel.test")

_served = {}  # path -> requests answered, for /norange
on_reset(_served.clear)


def picture(size):
    return bytes((i * 31 + (i >> 8) * 7) & 0xFF for i in range(size))


def _range_start(req):
    wanted = req.headers.get("Range", "")
    if wanted.startswith("bytes=") and wanted.endswith("-") and wanted[6:-1].isdigit():
        return int(wanted[6:-1])
    return None


def _ranged(data, start, send_only=None):
    if start >= len(data):
        return Response(416, b"", content_type=None)
    span = f"bytes {start}-{len(data) - 1}/{len(data)}"
    return Response(206, data[start:], content_type="image/jpeg", headers=[("Content-Range", span)],
                    send_only=send_only)


@site.route(r"/pic/(\d+)/[^/]+")
def whole(req, size):
    data = picture(int(size))
    start = _range_start(req)
    if start is not None:
        return _ranged(data, start)
    return Response(body=data, content_type="image/jpeg")


@site.route(r"/cut/(\d+)/(\d+)/[^/]+")
def cut(req, size, keep):
    data = picture(int(size))
    start = _range_start(req)
    if start is not None:
        return _ranged(data, start)
    return Response(body=data, content_type="image/jpeg", send_only=int(keep))


@site.route(r"/norange/(\d+)/(\d+)/[^/]+")
def no_range(req, size, keep):
    with lock:
        served = _served.get(req.path, 0)
        _served[req.path] = served + 1
    return Response(body=picture(int(size)), content_type="image/jpeg",
                    send_only=int(keep) if served == 0 else None)


@site.route(r"/trickle/(\d+)/(\d+)/[^/]+")
def trickle(req, size, keep):
    data = picture(int(size))
    start = _range_start(req)
    if start is not None:
        return _ranged(data, start, send_only=1)
    return Response(body=data, content_type="image/jpeg", send_only=int(keep))


@site.route(r"/drip/(\d+)/(\d+)/[^/]+")
def drip(req, size, keep):
    data = picture(int(size))
    start = _range_start(req)
    if start is not None:
        return _ranged(data, start, send_only=2)
    return Response(body=data, content_type="image/jpeg", send_only=int(keep))


@site.route(r"/nolength/(\d+)/[^/]+")
def no_length(req, size):
    return Response(body=picture(int(size)), content_type="image/jpeg", length=None)


@site.route(r"/stall/(\d+)/[^/]+")
def stall(req, size):
    data = picture(int(size))
    return Response(body=data, content_type="image/jpeg", stall_after=len(data) // 2, stall_ms=60000)


@site.route(r"/redirect/(\d+)/([^/]+)")
def moved(req, size, name):
    return redirect(f"http://{HOST}/pic/{size}/{name}")


@site.route(r"/fail/[^/]+")
def fail(req):
    return Response(500, "<html><body>server error</body></html>")
