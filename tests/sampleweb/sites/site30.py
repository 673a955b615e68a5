# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 30 (www.comic30.test and comic30.test; pictures on img.comic30.test), pages in UTF-8;
every page takes faults on demand (pagefaults.py).

/manhua/<id>/           index, chapters newest first, quoted with apostrophes; comic ff links
                        even chapters by whole address, odd ones by path from "/"
/manhua/<id>/<k>.html   the chapter: a script names imgServer, comicDir, folder, ext and
                        totalPage; before them stand "context" and "nextChapter", which hold
                        "ext" inside longer words
img.comic30.test/<dir>/<folder>/<nnn><ext>   the pictures, 001 .. count; 404 past it
Comic ff: chapter 4 has a count of 0, chapter 9 has 12 pictures; its pictures are ".jpg".
Comic dd (traditional names): ".png" pictures.
"""

from sites import Response
from sites.group1data import HOSTS, Comic, find_chapter, picture
from sites.pagefaults import FaultySite

DOMAIN = HOSTS["Site30Domain"]
MAIN = HOSTS["Site30Main"]
PICTURES = HOSTS["Site30Picture"]

COMICS = {
    "ff": Comic(30, "ff", "風雲天下", "连载中", "2024-08-15", [f"第{k}回" for k in range(1, 11)],
                pages=lambda k: {4: 0, 9: 12}.get(k, 2 + k % 4)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "dd": Comic(30, "dd", "淺草東京", "已完結", "2022-12-31", ["第1話 億萬", "第2話 瑋塡"], pages=lambda k: 3),
}
EXTENSIONS = {"ff": ".jpg", "dd": ".png"}

site = FaultySite(MAIN, DOMAIN)
pictures = FaultySite(PICTURES)


def chapter_link(comic, k):
    path = f"/manhua/{comic.key}/{k}.html"
    return f"http://{MAIN}{path}" if comic.key == "ff" and k % 2 == 0 else path


@site.route(r"/manhua/(\w+)/")
def index(req, key):
    comic = COMICS.get(key)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(f"<li><a class='chapter-link' href='{chapter_link(comic, k)}' title='{name}'><span>{name} </span></a></li>\n"
                      for k, name in reversed(names))
    page = ("<html><head><meta charset='utf-8'><title>comic30</title></head><body>\n"
            f"<div class=\"comic-info\"><h2>{comic.title}</h2>\n<ul><li><em>更新于</em> {comic.date}</li>\n"
            f"<li><em>状态</em>{comic.state}</li></ul></div>\n<ul class='chapters'>\n{entries}</ul></body></html>")
    return Response(body=page, charset="utf-8")



@site.route(r"/manhua/(\w+)/(\d+)\.html")
def chapter_page(req, key, k):
    comic, k = find_chapter(COMICS, key, k)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    script = (f"var context = 'c{k:02d}-preview';\nvar imgServer = 'http://{PICTURES}';\n"
              f"var comicDir = '/{comic.key}';\nvar folder = 'c{k:02d}';\n"
              f"var nextChapter = '/manhua/{comic.key}/{k + 1}.html';\n"
              f"var ext = '{EXTENSIONS[comic.key]}';\nvar totalPage = {comic.pages(k)};\n")
    page = (f"<html><head><meta charset='utf-8'><title>{comic.title}</title>\n"
            f"<script type='text/javascript'>\n{script}</script></head>\n"
            f"<body><h1>{comic.title} {comic.chapter_names()[k - 1]}</h1><div id='viewer'></div></body></html>")
    return Response(body=page, charset="utf-8")


@pictures.route(r"/(\w+)/c(\d+)/(\d{3})\.(jpg|png)")
def picture_file(req, key, k, n, extension):
    comic, k = find_chapter(COMICS, key, k)
    if comic is None or not 1 <= int(n) <= comic.pages(k) or f".{extension}" != EXTENSIONS[key]:
        return Response(404, "<h1>404</h1>")
    return picture(f"{req.host}{req.path}")
