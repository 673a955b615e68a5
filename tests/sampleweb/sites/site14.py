# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 14 (www.comic14.test; pictures on the servers img1 to img3.comic14.test), pages in UTF-8.

/comic/<id>/   index: the header (titles ending "在线漫画书", "在线漫画", "漫画" or nothing known),
               chapter rows newest first, each "/comicview.asp?a=<id>&b=<k>&p=1&s=<server>&v=1";
               comic 9911 also has rows the program skips: a server above 15, "秃头" in the name,
               "盗下" in the link's title
/cocoxml/<id>/<k>.xml   the chapter XML: one "<page> path </page>" per picture
img<n>.comic14.test/<id>/<k>/<nnn>.jpg   the pictures, on every server
The relay (relay.py) names the servers through relay_servers() and passes the XML on.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

MAIN = HOSTS["Site14Main"]
SERVERS = [f"img{n}.{HOSTS['Site14Domain']}" for n in (1, 2, 3)]

# Server number per chapter (1-based), and the rows the program must skip as (name, server, title).
COMICS = {
    "9911": Comic(14, "9911", "铁拳少年在线漫画书", "连载中", "2024-05-30", [f"第{k}话" for k in range(1, 11)]),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "9912": Comic(14, "9912", "東京億萬漫画", "完結", "2022-02-22", ["第1話 淺草", "第2話 瑋塡"]),
    "9913": Comic(14, "9913", "淺草在线漫画", "連載", "2023-03-03", ["第1話", "第2話"]),
    "9914": Comic(14, "9914", "塡瑋", "連載", "2023-04-04", ["第1話 東京"]),
}
SERVER_NUMBERS = {"9911": [0, 1, 2, 3, 4, 9, 15, 1, 2, 3]}
SKIPPED = {"9911": [("第11话 番外", 16, ""), ("秃头侦探", 1, ""), ("第12话", 2, "盗下版")]}

site = Site(MAIN)
pictures = Site(*SERVERS)


def pages(k):
    return 3 + k % 3


def server_number(comic_id, k):
    numbers = SERVER_NUMBERS.get(comic_id)
    return numbers[k - 1] if numbers and k <= len(numbers) else 1 + k % 2


def row(comic_id, k, name, server, title=""):
    return (f'<li><a href="/comicview.asp?a={comic_id}&b={k}&p=1&s={server}&v=1" title="{title}">'
            f"{name}</a></li>")


@site.route(r"/comic/(\d+)/?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = comic.chapter_names()
    rows = [row(comic_id, k, name, server_number(comic_id, k))
            for k, name in reversed(list(enumerate(names, start=1)))]  # newest first
    for at, (name, server, title) in enumerate(SKIPPED.get(comic_id, [])):
        rows.insert(2 * at, row(comic_id, 90 + at, name, server, title))
    page = ('<html><head><meta charset="utf-8"><title>comic14</title></head><body>\n'
            f'<div class="intro"><h1>{comic.title}</h1>\n<ul><li>状态：{comic.state}</li>'
            f"<li>更新：{comic.date}</li></ul></div>\n<ul class=\"vols\">\n" + "\n".join(rows)
            + "\n</ul></body></html>")
    return Response(body=page, charset="utf-8")


@site.route(r"/cocoxml/(\d+)/(\d+)\.xml")
def chapter_xml(req, comic_id, k):
    comic, k = COMICS.get(comic_id), int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    entries = "".join(f"<page> /{comic_id}/{k}/{n:03d}.jpg </page>\n" for n in range(1, pages(k) + 1))
    xml = f'<?xml version="1.0" encoding="utf-8"?>\n<comic id="{comic_id}" vol="{k}">\n{entries}</comic>\n'
    return Response(body=xml, content_type="text/xml", charset="utf-8")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}/{comic_id}/{k}/{n}.jpg")


def relay_servers():
    """The relay's server list: prefixes with spaces in them and an empty entry; none with the
    state site14.servers=none."""
    with lock:
        none = state.get("site14.servers") == "none"
    if none:
        return "<servers>\n<!-- 服务器维护中 -->\n</servers>\n"
    entries = [f"<server> http://{host} </server>" for host in SERVERS[:2]]
    entries += ["<server> </server>", f"<server>http://{SERVERS[2]}</server>"]
    return "<servers>\n" + "\n".join(entries) + "\n</servers>\n"
