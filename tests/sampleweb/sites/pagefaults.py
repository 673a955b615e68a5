# SPDX-License-Identifier: GPL-3.0-or-later
"""Faults any page of a FaultySite can be given on demand, through the control host:

    /set?fault.<host><path>=<kind>       every request for that page
    /set?fault.<host><path>=<kind>*<n>   only the first n requests, then the page as usual

kinds: empty  200 with an empty body
       404    404 with a page
       moved  302 to the same page with "?moved=1"
       drop   the connection closed before any answer (a request that fails)
For example fault.www.comic29.test/comic/4417/3/index.js=drop*2.
"""

from sites import Response, Site, lock, on_reset, redirect, state

_served = {}  # key -> faults served so far
on_reset(_served.clear)


def injected(req):
    """The fault set for this request's page, or None when it is to be answered as usual."""
    key = f"fault.{req.host}{req.path}"
    with lock:
        value = state.get(key)
        if not value:
            return None
        kind, _, times = value.partition("*")
        if times.isdigit():
            if _served.get(key, 0) >= int(times):
                return None
            _served[key] = _served.get(key, 0) + 1
    if kind == "empty":
        return Response(body=b"")
    if kind == "404":
        return Response(404, "<h1>404 Not Found</h1>")
    if kind == "moved":
        return redirect(f"http://{req.host}{req.path}?moved=1")
    if kind == "drop":
        return Response(drop=True)
    return None


class FaultySite(Site):
    """A Site whose every page answers with the fault a test set for it first."""

    def __call__(self, req):
        return injected(req) or super().__call__(req)
