# SPDX-License-Identifier: GPL-3.0-or-later
"""Faults a test sets on one page of a sample site: /set?fault.<host><path>=<kind>, for example
fault.www.comic22.test/manhua/5124/01/3.htm=empty. Kinds:

empty     200 with an empty body
404       404 with a small page
redirect  302 to the address the site names (the page's own first form, its old place ...)
fail      the connection closes before an answer, every time
once      the connection closes before an answer the first time, then the page answers
"""

from sites import Response, lock, redirect, state
from sites.group1data import first_time


def page_fault(req, moved_to=""):
    """The fault set for the request's page, as a Response; None when the page answers as usual."""
    page = f"{req.host}{req.path}"
    with lock:
        kind = state.get(f"fault.{page}", "")
    if kind == "empty":
        return Response(body=b"")
    if kind == "404":
        return Response(404, "<h1>404 Not Found</h1>")
    if kind == "redirect":
        return redirect(moved_to or f"http://{req.host}/")
    if kind == "fail" or (kind == "once" and first_time(f"fault.{page}")):
        return Response(drop=True)
    return None
