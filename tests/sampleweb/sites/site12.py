# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 12 (www.comic12.test; chapter scripts and pictures on the mirrors pic1/pic2/pic3.comic12img.test),
pages in UTF-8 quoted with apostrophes, "&" written "&amp;" or "&AMP;".

/html/5531/   index: the header in shape A and a related comic in shape B (which must not give the
              title), 10 chapters newest first and one link without a name
/html/5532/   traditional title and chapters; the header only in shape B
<mirror>/Utility/<comic>/<key>.js
              the chapter script: one "picAy[i] = '<link>';" line per picture, the links on the
              mirror that answered. State site12.fail=N: the first N script requests (on any
              mirror) answer 503
<mirror>/pics/<comic>/<key>/<nnn>.jpg   the pictures
A chapter's key is 100 + its number.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, counter, picture

MAIN = HOSTS["Site12Main"]
MIRRORS = (HOSTS["Site12Picture"], HOSTS["Site12Mirror2"], HOSTS["Site12Mirror3"])

COMICS = {
    "5531": Comic(12, "5531", "大漠孤烟", "连载中", "2024-05-20", [f"第{k}回" for k in range(1, 11)]),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "5532": Comic(12, "5532", "東瀛億萬", "完結", "2023-09-09", ["第1回 淺草", "第2回 瑋塡", "第3回 東京"]),
}

site = Site(MAIN)
mirrors = Site(*MIRRORS)


def pages(k):
    return 3 + k % 3


def shape_a(comic):
    return (f"<div class='titl'><h1>{comic.title}</h1></div>\n"
            f"<p class='upd'>更新时间：{comic.date}</p><p class='st'>状态：{comic.state}</p>")


def shape_b(title, date, state_text):
    return (f"<table class='about'><tr><td class='name'>{title}</td><td class='date'>{date}</td>"
            f"<td class='state'>{state_text}</td></tr></table>")


@site.route(r"/html/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    if comic_id == "5531":
        header = shape_a(comic) + "\n<p>相关漫画</p>" + shape_b("沙海行", "2001-01-01", "完结")
    else:
        header = shape_b(comic.title, comic.date, comic.state)
    rows = []
    for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))):  # newest first
        amp = "&AMP;" if k % 2 else "&amp;"
        rows.append(f"<li><a href='/AllComic/Browser.html?c={comic_id}{amp}v={100 + k}' target='_blank'>"
                    f"{name}</a></li>")
    if comic_id == "5531":
        rows.insert(3, f"<li><a href='/AllComic/Browser.html?c={comic_id}&amp;v=199' target='_blank'> </a></li>")
    page = ("<html><head><meta charset='utf-8'><title>comic12</title></head><body>\n" + header
            + "\n<ul class='list'>\n" + "\n".join(rows) + "\n</ul></body></html>")
    return Response(body=page, charset="utf-8")


@mirrors.route(r"/Utility/(\d+)/(\d+)\.js")
def script(req, comic_id, key):
    comic, k = COMICS.get(comic_id), int(key) - 100
    with lock:
        failing = state.get("site12.fail", "0")
    if counter("site12.script") < int(failing):
        return Response(503, "<h1>503</h1>")
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    lines = [f"var picCount = {pages(k)};", "var picAy = new Array();"]
    lines += [f"picAy[{n - 1}] = 'http://{req.host}/pics/{comic_id}/{key}/{n:03d}.jpg';"
              for n in range(1, pages(k) + 1)]
    return Response(body="\n".join(lines) + "\n", content_type="application/x-javascript", charset="utf-8")


@mirrors.route(r"/pics/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, key, n):
    return picture(f"{req.host}/pics/{comic_id}/{key}/{n}.jpg")
