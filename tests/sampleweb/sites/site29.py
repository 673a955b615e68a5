# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 29 (www.comic29.test), pages in GBK; every page takes faults on demand (pagefaults.py).

/comic/<id>/                  index, chapters oldest first, quoted with apostrophes; comic 4417's
                              chapter folders are relative ("<k>/"), except every third one, which
                              is whole ("http://www.comic29.test/comic/4417/<k>/"); comic 4418
                              (traditional names) links them all relatively
/comic/<id>/<k>/index.js      the chapter's picture count and data folder ("<id>/c<kk>")
/comicdata/<id>/c<kk>/<n>.jpg the pictures, 1 .. count; 404 past it
Chapter 5 of comic 4417 has 12 pictures, chapter 6 none (count 0); a folder the index names but
the site lacks answers 404.
"""

from sites.group1data import HOSTS, Comic, find_chapter, picture
from sites.pagefaults import FaultySite
from sites import Response

MAIN = HOSTS["Site29Main"]

COMICS = {
    "4417": Comic(29, "4417", "龍門飛甲", "", "2024-07-02", [f"第{k}话" for k in range(1, 12)],
                  pages=lambda k: {5: 12, 6: 0}.get(k, 3 + k % 4)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "4418": Comic(29, "4418", "東京淺草", "", "2023-11-18", ["第1話 億萬", "第2話 塡詞", "第3話 瑋瑋"],
                  pages=lambda k: 2 + k),
}

site = FaultySite(MAIN)


def folder(comic, k):
    if comic.key == "4417" and k % 3 == 0:
        return f"http://{MAIN}/comic/{comic.key}/{k}/"
    return f"{k}/"


@site.route(r"/comic/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    entries = "".join(f"<li class='ch'><a href='{folder(comic, k)}' target='_blank'>{name} </a></li>\n"
                      for k, name in enumerate(comic.chapter_names(), start=1))
    page = ("<html><head><title>comic29</title></head><body>\n"
            f"<div class=\"bookinfo\"><h1> {comic.title} </h1>\n"
            f"<p>作者：佚名</p><p>最后更新：{comic.date}</p></div>\n"
            f"<ul class='chapters'>\n{entries}</ul></body></html>")
    return Response(body=page, charset="gbk")



@site.route(r"/comic/(\d+)/(\d+)/index\.js")
def script(req, comic_id, k):
    comic, k = find_chapter(COMICS, comic_id, k)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    body = (f'var comicName = "{comic.title}";\nvar picCount = {comic.pages(k)};\n'
            f'var dataDir = "{comic.key}/c{k:02d}";\n')
    return Response(body=body, content_type="application/javascript", charset="gbk")


@site.route(r"/comicdata/(\d+)/c(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    comic, k = find_chapter(COMICS, comic_id, k)
    if comic is None or not 1 <= int(n) <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    return picture(f"{req.host}{req.path}")
