# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 32 (www.comic32.test; pictures there under /pics/ or on pic.comic32.test), pages in GBK;
every page takes faults on demand (pagefaults.py).

/online/b<id>.html           index: title and a date with a two-digit year (comic 3378: four
                             digits), then the chapters newest first, each "v_<chapter id>" with a
                             link of its own that is not the chapter's address
/online/v_<chapter>_<i>.html page i of a chapter: its picture and "共NN页" with the count
                             zero-padded to two digits; odd pages in upper-case markup quoted with
                             apostrophes and linking the picture from the root without "/", even
                             pages in lower case with a whole link on pic.comic32.test; 404 past
                             the last page. Chapter 5503 claims 9 pages but has 7; chapter 5504's
                             pages show no picture (the walk stops at the first 404).
"""

from sites import Response
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site32Main"]
PICTURES = HOSTS["Site32Picture"]

COMICS = {
    "3377": Comic(32, "3377", "仙劍奇緣", "", "08-05-12", [f"第{k}话" for k in range(1, 13)],
                  pages=lambda k: {3: 7, 6: 12}.get(k, 2 + k % 3)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "3378": Comic(32, "3378", "億萬東京", "", "2024-06-01", ["第1話 淺草", "第2話 塡詞", "第3話 瑋瑋"],
                  pages=lambda k: 3),
}
BASE = {"3377": 5500, "3378": 6600}  # chapter k's id is BASE + k
CLAIMED = {("3377", 3): 9}        # page counts the pages claim beyond the real one
BLANK = {("3377", 4)}                 # chapters whose pages show no picture

site = FaultySite(MAIN)
pictures = FaultySite(PICTURES)


def chapter(chapter_id):
    """(comic, k) of a chapter id, (None, 0) when none."""
    for key, base in BASE.items():
        comic, k = COMICS[key], chapter_id - base
        if 1 <= k <= len(comic.chapter_names()):
            return comic, k
    return None, 0


@site.route(r"/online/b(\d+)\.html")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(f"<li id='v_{BASE[comic.key] + k}'><a href='javascript:openChapter({k})' title='{name}'>{name} </a></li>\n"
                      for k, name in reversed(names))
    page = ("<html><head><title>comic32</title></head><body>\n"
            f"<div class=\"bookname\"><h1> {comic.title}</h1>\n<p>作者：佚名 更新日期： {comic.date}</p></div>\n"
            f"<ul>\n{entries}</ul></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/online/v_(\d+)_(\d+)\.html")
def chapter_page(req, chapter_id, i):
    comic, k = chapter(int(chapter_id))
    i = int(i)
    if comic is None or not 1 <= i <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    count = f"{CLAIMED.get((comic.key, k), comic.pages(k)):02d}"
    if (comic.key, k) in BLANK:
        figure = "<p>本页图片整理中</p>"
    elif i % 2:
        figure = f"<IMG ID='comicpic' SRC='pics/{comic.key}/{chapter_id}/{i:02d}.jpg' BORDER=0>"
    else:
        figure = f'<img id="comicpic" src="http://{PICTURES}/{comic.key}/{chapter_id}/{i:02d}.jpg">'
    page = (f"<html><head><title>{comic.title}</title></head><body>\n<div class='pic'>{figure}</div>\n"
            f"<p>第{i}页 共{count}页</p></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/pics/(\d+)/(\d+)/(\d+)\.jpg")
def relative_picture(req, key, chapter_id, n):
    return picture(f"{req.host}{req.path}")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, key, chapter_id, n):
    return picture(f"{req.host}{req.path}")
