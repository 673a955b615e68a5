# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 34 (www.comic34.test; pictures on pic.comic34.test), pages in GBK, every page with
faults on demand (pagefaults.py).

/manhua/<id>/                    index: title and date, then the chapters oldest first, each
                                 opening its viewer by id ("openViewer( <id> )", in apostrophes)
/comic/viewer.aspx?ID=<chapter>  a chapter's viewer: the picture prefix and the "|"-separated
                                 picture names (no "|" after the last), in a Base64 block, or in
                                 the clear on comic 442's odd chapters.
                                 State site34.nolist=1: the viewers name no pictures.
pic.comic34.test/<id>/<k>/<name> the pictures; comic 443 names them with 東 and 億, whose second
                                 byte in GBK is "|"
"""

import base64

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site34Main"]
PICTURES = "pic." + MAIN.removeprefix("www.")

COMICS = {
    "442": Comic(34, "442", "魔法学园", "", "2024-05-30", [f"第{k}话" for k in range(1, 12)],
                 pages=lambda k: 2 + k % 3),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "443": Comic(34, "443", "淺草東京", "", "2023-08-15", ["第1話 東京", "第2話 億瑋", "第3話 塡詞"],
                 pages=lambda k: 3),
}

site = FaultySite(MAIN)
pictures = Site(PICTURES)


def picture_names(comic, k):
    if comic.key == "443":
        return [f"{'東億'[n % 2]}{n:02d}.jpg" for n in range(1, comic.pages(k) + 1)]
    return [f"{n:03d}.jpg" for n in range(1, comic.pages(k) + 1)]


def chapter_items(comic):
    """The index's chapter entries, oldest first, each opening its viewer by id."""
    return "".join(f"<LI><A HREF='javascript:openViewer( {comic.key}{k:02d} )' TITLE='{name}'> {name} </A></LI>\n"
                   for k, name in enumerate(comic.chapter_names(), start=1))


@site.route(r"/manhua/(\d+)/")
def index(req, key):
    comic = COMICS.get(key)
    page = None if comic is None else (
        '<html><head><meta charset="gbk"><title>comic34</title></head><body>\n'
        f'<DIV class="book"><H2> {comic.title} </H2>\n<span>最后更新：{comic.date} </span></DIV>\n'
        f"<ul class='chapters'>\n{chapter_items(comic)}</ul></body></html>")
    return Response(404, "<h1>404</h1>") if page is None else Response(body=page, charset="gbk")


@site.route(r"/comic/viewer\.aspx")
def viewer(req):
    chapter = req.query.get("ID", "")
    comic = COMICS.get(chapter[:-2])
    k = int(chapter[-2:]) if chapter[-2:].isdigit() else 0
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    with lock:
        nolist = state.get("site34.nolist") == "1"
    lines = f'picpath="http://{PICTURES}/{comic.key}/{k}/";\n'
    if not nolist:
        lines += f'piclist="{"|".join(picture_names(comic, k))}";\n'
    if comic.key == "442" and k % 2:
        data = f"<script>\n{lines}</script>"
    else:
        encoded = base64.b64encode(lines.encode("gbk")).decode("ascii")
        data = f'<input type="hidden" id="hdData" value="{encoded}">'
    page = (f'<html><head><meta charset="gbk"><title>{comic.title}</title></head><body>\n{data}\n'
            '<div id="viewer"></div></body></html>')
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)/([^/]+\.jpg)")
def picture_file(req, key, k, name):
    return picture(f"{req.host}{req.path}")
