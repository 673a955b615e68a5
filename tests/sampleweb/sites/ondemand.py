# SPDX-License-Identifier: GPL-3.0-or-later
"""Faults the sample sites of sites 25 to 28 serve on demand, on any path of theirs.

/set?site<N>.fault=KIND&site<N>.faultpath=PATH[&site<N>.faults=K]

KIND  empty     200 with an empty body
      404       404 with a small page
      redirect  302 to the same address
      drop      the connection closed before any answer (a request that fails)
PATH  the requested path with its query, exactly as sent (escapes included)
K     how many requests for PATH get the fault (default 1); the ones after get the real answer
"""

from sites import Response, Site, lock, redirect, state
from sites.group1data import counter


def spoiled(code, req):
    """The fault a test asked site `code` to serve for this request, or None."""
    with lock:
        kind = state.get(f"site{code}.fault", "")
        path = state.get(f"site{code}.faultpath", "")
        times = state.get(f"site{code}.faults", "1")
    if not kind or req.target != path:
        return None
    if counter(f"site{code}.fault {path}") >= (int(times) if times.isdigit() else 1):
        return None
    if kind == "empty":
        return Response(body=b"")
    if kind == "404":
        return Response(404, "<h1>404 Not Found</h1>")
    if kind == "redirect":
        return redirect(f"http://{req.host}{req.target}")
    return Response(drop=True)


class FaultySite(Site):
    """A Site that serves the faults above before its routes."""

    def __init__(self, code, *hosts):
        super().__init__(*hosts)
        self.code = code

    def __call__(self, req):
        return spoiled(self.code, req) or super().__call__(req)
