# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 15 (www.comic15a.test and www.comic15b.test), pages in GBK.

/book/<id>/                 index (also as /book/<id>/index.htm): a title holding "&nbsp;",
                            date and state, the chapters oldest first, relative to the folder
/book/<id>/<k>.htm          chapter page: a script joins the picture folder from quoted pieces
                            with "+", "WebUrl" (any case) standing for the page's own host, and
                            lists the picture names
/pics/<id>/<k>/<name>.jpg   the pictures, on both hosts
"""

from sites import Response, Site
from sites.group1data import HOSTS, Comic, picture

HOST_A = "www." + HOSTS["Site15Domain1"]
HOST_B = "www." + HOSTS["Site15Domain2"]

COMICS = {
    "2314": Comic(15, "2314", "天空&nbsp;之城", "连载中", "2024-03-18", [f"第{k}话" for k in range(1, 11)]),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "2315": Comic(15, "2315", "&nbsp;東京&nbsp;億瑋&nbsp;", "完結", "2023-11-02",
                  ["第1話 淺草", "第2話 塡詞", "第3話 東京"], pages=lambda k: 2 + k),
}

# How each comic's script writes the prefix: the host placeholder's case and the joins.
PREFIXES = {
    "2314": lambda k: f"\"WebUrl\" + 'pics+2314+{k}/'",
    "2315": lambda k: f"'WEBURL' + \"pics\" + \"2315+{k}+\"",
}

site = Site(HOST_A, HOST_B)


@site.route(r"/book/(\d+)/(?:index\.htm)?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    entries = "".join(f'<li class="ch"><a href=" {k}.htm " target="_blank"> {name} </a></li>\n'
                      for k, name in enumerate(comic.chapter_names(), start=1))
    page = ('<html><head><title>comic15</title></head><body>\n'
            f'<div class="bookinfo"><h1>{comic.title}</h1>\n<p>更新：{comic.date} </p>\n'
            f'<p>状态： {comic.state}</p></div>\n<ul>\n{entries}</ul></body></html>')
    return Response(body=page, charset="gbk")


def picture_names(comic, k):
    return [f"{n:03d}.jpg" for n in range(1, comic.pages(k) + 1)]


@site.route(r"/book/(\d+)/(\d+)\.htm")
def chapter(req, comic_id, k):
    comic, k = COMICS.get(comic_id), int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    names = "".join(f'pics[{i}] = "{name}";\n' for i, name in enumerate(picture_names(comic, k)))
    page = (f'<html><head><title>{comic.title}</title><script>\nvar picdir = {PREFIXES[comic.key](k)};\n'
            f"var pics = new Array();\n{names}</script></head><body></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/pics/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}{req.path}")
