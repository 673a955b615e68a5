# SPDX-License-Identifier: GPL-3.0-or-later
"""Faults any page of a FaultySite serves on demand, set by the tests through the control host:

    /set?fault.<host><path with query>=<kind>[*<times>]

kind: "empty" (200 with an empty body), "404", "302" (a redirect to the site's home page) or
"fail" (the connection closes before any answer). With "*<times>" the fault is served that many
times and the page then answers as usual; without, it is served every time.
"""

from sites import Response, Site, lock, redirect, state


def _take(req):
    """The fault to serve for this request, or None."""
    key = f"fault.{req.host}{req.target}"
    with lock:
        value = state.get(key)
        if not value:
            return None
        kind, _, times = value.partition("*")
        if times.isdigit():
            left = int(times)
            if left <= 0:
                return None
            state[key] = f"{kind}*{left - 1}"
    if kind == "empty":
        return Response(body=b"")
    if kind == "404":
        return Response(404, "<h1>404 Not Found</h1>")
    if kind == "302":
        return redirect(f"http://{req.host}/")
    if kind == "fail":
        return Response(no_answer=True)
    return Response(500, f"unknown fault {kind}")


class FaultySite(Site):
    """A Site whose every page can be told to fail (see the module's text)."""

    def __call__(self, req):
        fault = _take(req)
        return fault if fault is not None else super().__call__(req)
