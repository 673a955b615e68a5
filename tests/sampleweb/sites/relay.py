# SPDX-License-Identifier: GPL-3.0-or-later
"""The relay service: one endpoint per site, at the Relay* addresses of src/analysis/hosts.h.

Answers, by endpoint and query (sites without a sample scraper yet get a short fixed shape that
their scraper's patterns can read; change it together with those patterns):

site4   POST urls[]=TOKEN...   one "<pic>LINK</pic>" line per token it knows (site4.py)
        GET ?url=ADDRESS       ADDRESS is everything after "?url=", unencoded; one "<PIC>LINK</PIC>"
                               line per picture of that chapter (needs the login cookie)
site5   ?file=getfilectc|getfilecnc   '<server id= line= port=><picture>HOST</picture><prefix>P</prefix>'
        ?file=getstate         '<state sep="|" path="2" first="5" second="6" count="4" ver="3"/>'
site8   ?c=1|2|3               Set-Cookie lines, each "?c=" wanting the cookies of the one before
                               (site8.py: COOKIES)
        (no query)             with the three cookies, the chapter list of the stub comic its Referer
                               names, in the index's shape (site8.py)
site10  ?file=ctc|cnc          the whole body is the line's picture-server prefix (site10.py)
site11  ?fixurl=LINK           the whole body is the address of the chapter page LINK stands for
                               (site11.py), empty for a link it does not know
site14  (no query)             302 to "?servers"
        ?servers               "<server> PREFIX </server>" per picture server, spaces inside (site14.py)
        ?url=XML               the XML address's answer from the sample site serving it
site16  /site16/servers        "PREFIX|PREFIX" (site16.py)
        ?ADDRESSindex.js       the answer of the sample site serving ADDRESS + "index.js": the
                               chapter's numbering parameters (site16.py)
site22  (no query)             302 to "?list"
        ?list                  a script naming the picture servers, a commented-out one among
                               them (site22.py)
        ?server                a script naming the host of the chapter pages, spaces inside
site27  ?file=getstate         the whole body is the picture-server prefix (site27.py); the faults
                               of pagefaults.py (fault.<relay host>/site27?file=getstate=...)
"""

import urllib.parse

import sites
from sites import Request, Response, redirect, register, text
from sites import site4, site5, site8, site10, site11, site14, site16, site22
from sites import site27
from sites.pagefaults import page_fault
from sites.group1data import HOSTS

RELAY_HOST = urllib.parse.urlsplit(HOSTS["Relay4"]).hostname


def _raw_query(req):
    return req.target.split("?", 1)[1] if "?" in req.target else ""


def _fetch(address, req):
    """The answer of the sample site that serves `address`, fetched in-process for the relay."""
    parts = urllib.parse.urlsplit(address)
    handler = sites.handler_for(parts.hostname or "")
    if handler is None:
        return text(f"relay: no site serves {address}\n", 404)
    target = (parts.path or "/") + (f"?{parts.query}" if parts.query else "")
    return handler(Request("GET", parts.hostname, target, req.headers, b""))


def site4_relay(req):
    if req.method == "POST":
        links = site4.resolve_tokens(value for name, value in req.form() if name == "urls[]")
        return Response(body="".join(f"<pic>{link}</pic>\n" for link in links), charset="utf-8")
    query = _raw_query(req)
    if query.startswith("url="):
        links = site4.resolve_address(req, query[len("url="):])
        return Response(body="".join(f"<PIC>{link}</PIC>\n" for link in links), charset="utf-8")
    return text("relay: unknown query\n", 400)


def site5_relay(req):
    wanted = req.query.get("file", "")
    if wanted in ("getfilectc", "getfilecnc"):
        return text(site5.relay_server(wanted[-3:]))
    if wanted == "getstate":
        return text(site5.relay_state())
    return text("relay: unknown query\n", 400)


def site8_relay(req):
    if "c" in req.query:
        return site8.relay_cookies(req, req.query["c"])
    return site8.relay_chapters(req)


def site10_relay(req):
    return site10.relay_prefix(req.query.get("file", "ctc"))


def site11_relay(req):
    return text(site11.resolve(req.query.get("fixurl", "")))


def site14_relay(req):
    query = _raw_query(req)
    if query.startswith("url="):
        return _fetch(query[len("url="):], req)
    if query == "servers":
        return text(site14.relay_servers())
    return redirect(HOSTS["Relay14"] + "?servers")


def site16_relay(req):
    query = _raw_query(req)
    if query:
        return _fetch(query, req)
    return text("relay: unknown query\n", 400)


def site16_servers(req):
    return site16.relay_servers()


def site22_relay(req):
    query = _raw_query(req)
    if query == "server":
        return text(site22.relay_host())
    if query == "list":
        return text(site22.relay_servers())
    return redirect(HOSTS["Relay22"] + "?list")


def site27_relay(req):
    return page_fault(req) or text(site27.relay_prefix())


_ENDPOINTS = {
    "Relay4": site4_relay, "Relay5": site5_relay, "Relay8": site8_relay, "Relay10": site10_relay,
    "Relay11": site11_relay, "Relay14": site14_relay, "Relay16": site16_relay,
    "Relay16Servers": site16_servers, "Relay22": site22_relay, "Relay27": site27_relay,
}
_BY_PATH = {urllib.parse.urlsplit(HOSTS[name]).path: handler for name, handler in _ENDPOINTS.items()}


def relay(req):
    handler = _BY_PATH.get(req.path.rstrip("/") or "/")
    if handler is None:
        return text(f"relay: no endpoint {req.path}\n", 404)
    return handler(req)


register(RELAY_HOST, relay)
