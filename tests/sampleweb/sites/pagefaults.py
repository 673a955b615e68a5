# SPDX-License-Identifier: GPL-3.0-or-later
"""Faults a test sets on one page of a sample site, through the control host:

    /set?fault.<host><path>=<kind>       every request for that page
    /set?fault.<host><path>=<kind>*<n>   only the first n requests, then the page as usual

<path> may carry the query as sent, which then names one page of many at the same path.
For example fault.www.comic22.test/manhua/5124/01/3.htm=empty or
fault.www.comic29.test/comic/4417/3/index.js=drop*2. Kinds:

empty     200 with an empty body
404       404 with a small page
redirect  302 to the address the site names (the page's own first form, its old place ...), or
          to the site's home page; "302" is the same
moved     302 to the same page with "?moved=1"
drop      the connection closes before an answer (a request that fails); "fail" is the same
once      the connection closes before an answer the first time, then the page answers

A site either asks page_fault(req) in the handlers that take faults, or is a FaultySite, whose
every page takes them.
"""

from sites import Response, Site, lock, redirect, state
from sites.group1data import first_time


def _kind(key):
    """The fault kind set for `key` that is still due, or "". A "<kind>*<n>" counts down in place,
    so setting it again gives n more."""
    with lock:
        value = state.get(key, "")
        kind, _, times = value.partition("*")
        if kind and times.isdigit():
            if int(times) <= 0:
                return ""
            state[key] = f"{kind}*{int(times) - 1}"
    return kind


def page_fault(req, moved_to=""):
    """The fault set for the request's page, as a Response; None when the page answers as usual."""
    key = f"fault.{req.host}{req.target}"
    kind = _kind(key)
    if not kind and req.target != req.path:
        key = f"fault.{req.host}{req.path}"
        kind = _kind(key)
    if kind == "empty":
        return Response(body=b"")
    if kind == "404":
        return Response(404, "<h1>404 Not Found</h1>")
    if kind in ("redirect", "302"):
        return redirect(moved_to or f"http://{req.host}/")
    if kind == "moved":
        return redirect(f"http://{req.host}{req.path}?moved=1")
    if kind in ("drop", "fail") or (kind == "once" and first_time(key)):
        return Response(drop=True)
    return None


class FaultySite(Site):
    """A Site whose every page answers with the fault a test set for it first."""

    def __call__(self, req):
        return page_fault(req) or super().__call__(req)
