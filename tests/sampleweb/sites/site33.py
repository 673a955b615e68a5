# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 33 (www.comic33.test), pages in GBK, every page with faults on demand (pagefaults.py).

/comic/<id>/                          index: title, date and state, and the address of the comic's
                                      chapter-list page; also a teaser link shaped like a chapter,
                                      which only a scraper reading the index for chapters would list
/modules/cartoon/list.php?id=<id>     the chapters, oldest first, in apostrophes and mixed-case
                                      tags, linked absolutely and relative to /modules/cartoon/
/modules/cartoon/view.php?cid=<id>-<k>
                                      chapter k: a script naming the comic id, the chapter's folder
                                      and its picture count; comic 56789's chapter 2 names no id.
                                      State site33.id=<text>: every chapter names that id instead;
                                      site33.total=<n>: every chapter claims n pictures.
/files/cartoon/page/<bucket>/<id>/<folder>/<n>.pic   the pictures ("%.4d" of the id, first digit)
"""

from sites import Response, lock, state
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site33Main"]
CARTOON = f"http://{MAIN}/modules/cartoon/"

COMICS = {
    # Index id 18 is the comic numbered 85 on its chapter pages.
    "18": (Comic(33, "18", "星河战记", "连载中", "2024-06-10", [f"第{k}话" for k in range(1, 13)],
                 pages=lambda k: 3 + k % 4), "85"),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "1234": (Comic(33, "1234", "東京億瑋", "完結", "2023-11-02", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                   pages=lambda k: 2 + k), "1234"),
    "56789": (Comic(33, "56789", "海底两万里", "连载中", "2024-01-20", ["第1卷", "第2卷", "第3卷"],
                    pages=lambda k: 3), "56789"),
}

site = FaultySite(MAIN)


def bucket(comic_id):
    return f"{int(comic_id):04d}"[0]


@site.route(r"/comic/(\d+)/")
def index(req, key):
    entry = COMICS.get(key)
    if entry is None:
        return Response(404, "<h1>404</h1>")
    comic = entry[0]
    page = ('<html><head><meta charset="gbk"><title>comic33</title></head><body>\n'
            f'<div class="info"><h1>{comic.title} </h1>\n<p>更新：{comic.date}</p>\n<p>状态：{comic.state}</p>\n'
            f'<a class="list" href="{CARTOON}list.php?id={key}">全部章节</a></div>\n'
            f"<ul class='news'><li><a href='view.php?cid={key}-99'>下期预告</a></li></ul>\n"
            "</body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/modules/cartoon/list\.php")
def chapter_list(req):
    key = req.query.get("id", "")
    entry = COMICS.get(key)
    if entry is None:
        return Response(404, "<h1>404</h1>")
    items = []
    for k, name in enumerate(entry[0].chapter_names(), start=1):
        if k % 2:
            items.append(f"<LI><A HREF='{CARTOON}view.php?cid={key}-{k}' TARGET='_blank'> {name} </A></LI>")
        else:
            items.append(f"<li><a href=' view.php?cid={key}-{k}' target='_blank'>{name}</a></li>")
    page = ('<html><head><meta charset="gbk"><title>章节列表</title></head><body>\n<ul>\n'
            + "\n".join(items) + "\n</ul></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/modules/cartoon/view\.php")
def chapter_page(req):
    key, _, k = req.query.get("cid", "").partition("-")
    entry = COMICS.get(key)
    if entry is None or not k.isdigit() or not 1 <= int(k) <= len(entry[0].chapter_names()):
        return Response(404, "<h1>404</h1>")
    comic, comic_id = entry
    k = int(k)
    with lock:
        comic_id = state.get("site33.id", "" if key == "56789" and k == 2 else comic_id)
        total = state.get("site33.total", str(comic.pages(k)))
    page = (f'<html><head><meta charset="gbk"><title>{comic.title}</title>\n'
            f"<script>var comicid = '{comic_id}'; var subdir = 'vol_{k:02d}'; var total = '{total}';"
            "</script></head><body><div id='viewer'></div></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/files/cartoon/page/(\d)/(\d+)/(\w+)/(\d+)\.pic")
def picture_file(req, folder, comic_id, sub, n):
    if folder != bucket(comic_id):
        return Response(404, "<h1>404</h1>")
    return picture(f"{req.host}{req.path}")
