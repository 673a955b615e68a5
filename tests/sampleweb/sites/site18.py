# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 18 (www.comic18.test and comic18.test; pictures on pic.comic18.test), pages in GBK.

/comiclist/<id>/            index: title, state and date, then the chapters newest first, each
                            linking its first page
/view/612/<k>-<n>.htm       comic 612's chapters: the chapter address ends in "-" and the page
                            number follows it directly
/view/613/<k>/<n>.htm       comic 613 (traditional names): chapter addresses end in "/"
                            A chapter page shows one picture and "共 N 页"; pages past N are 404.
                            State site18.nomatch=1: every page number answers a page without a
                            picture (the walk then runs to its preset of 99 pages).
pic.comic18.test/<id>/<k>/<nn>.jpg   the pictures
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

DOMAIN = HOSTS["Site18Domain"]
MAIN = "www." + DOMAIN
PICTURES = HOSTS["Site18Picture"]

COMICS = {
    "612": Comic(18, "612", "远山剑客", "连载中", "2024-04-12", [f"第{k}回" for k in range(1, 11)]),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "613": Comic(18, "613", "東京億瑋", "完結", "2023-09-30", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                 pages=lambda k: 2 + k),
}

site = Site(MAIN, DOMAIN)
pictures = Site(PICTURES)


def chapter_address(comic, k):
    separator = "-" if comic.key == "612" else "/"
    return f"http://{MAIN}/view/{comic.key}/{k}{separator}"


@site.route(r"/comiclist/(\d+)/?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(f'<li><a href="{chapter_address(comic, k)}1.htm" class="vol"> {name} </a></li>\n'
                      for k, name in reversed(names))
    page = ('<html><head><meta charset="gbk"><title>comic18</title></head><body>\n'
            f'<div class="intro"><h1>{comic.title}</h1>\n<p>状态：{comic.state}</p>\n'
            f"<p>更新：{comic.date}</p></div>\n"
            f'<ul class="chapters">\n{entries}</ul></body></html>')
    return Response(body=page, charset="gbk")


@site.route(r"/view/(\d+)/(\d+)[-/](\d+)\.htm")
def chapter_page(req, comic_id, k, n):
    comic, k, n = COMICS.get(comic_id), int(k), int(n)
    with lock:
        nomatch = state.get("site18.nomatch") == "1"
    if nomatch:
        return Response(body=f"<html><body><p>第{n}页 本页维护中</p></body></html>", charset="gbk")
    if comic is None or not 1 <= k <= len(comic.chapter_names()) or not 1 <= n <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    page = (f'<html><head><meta charset="gbk"><title>{comic.title}</title></head><body>\n'
            f'<div class="view"><img id="viewimg" src="http://{PICTURES}/{comic.key}/{k}/{n:02d}.jpg" '
            f'alt="{comic.title}"></div>\n<p>第{n}页 共 {count} 页</p></body></html>')
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}{req.path}")
