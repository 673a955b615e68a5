# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 17 (www. and mh. of comic17a.test and of comic17b.test), pages in GBK.

/type/<id>.html               index, newest first: comic 1871 links its chapters in "vol" links,
                              absolute ones to the mh. host and relative ones; comic 1872 (on
                              comic17b.test) in an older table, relative only
/view/<id>/<k>_<n>.html       page n of chapter k (the chapter is /view/<id>/<k>.html?c=<k>):
                              its picture and "共N页"; every page also names the picture path,
                              the fifth picture's name and the count in a script (page numbers
                              past the count show the last page). Page 5 sets cookies: two
                              items, one repeated, and one value without ";"
/pic/<id>/<k>/<name>          the pictures, on all four hosts; with site17.cookies=1 only to a
                              request that carries chapter k's own cookie (view=<id>_<k>), else 403

Pictures are named by pairs of numbers (000001.jpg, 001002.jpg ...), except in chapters whose
names differ from what the script computes: comic 1871's chapter 1 has two pictures "s<n>.jpg"
(too few to compute), chapter 4 names them "x<pair>.jpg" (the fifth does not match) and
chapter 5 has no script (nothing to compute): their pictures are found page by page.
State site17.claim=<k>:<total>: chapter k's script claims `total` pictures.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

DOMAIN_A = HOSTS["Site17Host1"].removeprefix("www.")
DOMAIN_B = HOSTS["Site17Host3"].removeprefix("www.")

COMICS = {
    "1871": Comic(17, "1871", "远古传说", "", "2024-06-01", [f"第{k}回" for k in range(1, 11)],
                  pages=lambda k: {1: 2, 2: 3}.get(k, 4 + k % 3)),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "1872": Comic(17, "1872", "東京億瑋", "", "2023-10-20", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                  pages=lambda k: 4 + k),
}
TITLES = {"1871": "<b>&nbsp;远古传说</b>", "1872": "<b>東京億瑋&nbsp;</b>"}

site = Site(*(HOSTS[f"Site17Host{n}"] for n in range(1, 5)))


def _entry(comic, k, name):
    link = f"view/{comic.key}/{k}.html?c={k}"
    if comic.key == "1872":
        return f"<tr><td><a href='{link}' target='_blank'>{name}</a></td></tr>\n"
    if k % 2:
        link = f"http://mh.{DOMAIN_A}/{link}"
    return f'<li><a class="vol" href=" {link} " title="{name}">{name}</a></li>\n'


@site.route(r"/type/(\d+)\.html")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(_entry(comic, k, name) for k, name in reversed(names))
    page = ("<html><head><title>comic17</title></head><body>\n"
            f'<div class="comicname">{TITLES[comic.key]}</div>\n<span>更新于：{comic.date} </span>\n'
            f"<table>{entries}</table></body></html>")
    return Response(body=page, charset="gbk")


def picture_name(comic, k, n):
    if comic.key == "1871" and k == 1:
        return f"s{n}.jpg"
    prefix = "x" if comic.key == "1871" and k == 4 else ""
    return f"{prefix}{n - 1:03d}{n:03d}.jpg"


@site.route(r"/view/(\d+)/(\d+)_(\d+)\.html")
def chapter_page(req, comic_id, k, n):
    comic, k, n = COMICS.get(comic_id), int(k), int(n)
    if comic is None or not 1 <= k <= len(comic.chapter_names()) or n < 1:
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    shown = min(n, count)
    path = f"/pic/{comic.key}/{k}/"
    with lock:
        claimed_chapter, _, claimed = state.get("site17.claim", "").partition(":")
    total = claimed if claimed_chapter == str(k) else count
    script = "" if comic.key == "1871" and k == 5 else (
        f'<script>var picpath = "{path}"; var picname = "{picture_name(comic, k, min(5, count))}"; '
        f"var total = {total};</script>\n")
    page = (f"<html><head><title>{comic.title}</title>{script}</head><body>\n"
            f'<img id="curpic" src="{path}{picture_name(comic, k, shown)}">\n<p>第{shown}页 共{count}页</p>'
            "</body></html>")
    headers = []
    if n == 5:
        headers = [("Set-Cookie", f"view={comic.key}_{k}; path=/"), ("Set-Cookie", "seen=1; path=/"),
                   ("Set-Cookie", "seen=1; path=/"), ("Set-Cookie", "flag=1")]
    return Response(body=page, charset="gbk", headers=headers)


@site.route(r"/pic/(\d+)/(\d+)/(\w+)\.jpg")
def picture_file(req, comic_id, k, name):
    with lock:
        checked = state.get("site17.cookies") == "1"
    cookies = [item.strip() for item in (req.headers.get("Cookie") or "").split(";")]
    if checked and f"view={comic_id}_{k}" not in cookies:
        return Response(403, "<h1>403 wrong chapter cookie</h1>")
    return picture(f"{req.host}{req.path}")
