# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 20 (www.comic20.test and comic20.test; volume pages on www.comic20.test; pictures on
pic.comic20.test), pages in GBK.

/comics/showcomic.asp?id=<id>     index: a title cell holding a label, the title with "&nbsp;"
                                  inside and a note; the volumes oldest first, each named
                                  "点击浏览卷：<name>" and linked as /comics/showVolpic_1_<vol>.html
/comics/showVolpic_<i>_<vol>.html volume page i: "本卷共<b>N</b>张" and pictures i and i + 1 (only i
                                  when i = N); 404 past N
comic 91   10 volumes; volume 1 has 5 pictures, volume 2 has 10
comic 92   traditional names
pic.comic20.test/<id>/<vol>/<nnn>.jpg   the pictures
"""

from sites import Response, Site
from sites.group1data import HOSTS, Comic, picture

DOMAIN = HOSTS["Site20Domain"]
VOLUMES = HOSTS["Site20Volumes"]
PICTURES = HOSTS["Site20Picture"]

COMICS = {
    "91": Comic(20, "91", "星海&nbsp;远航", "", "", [f"第{k}卷" for k in range(1, 11)],
                pages=lambda k: {1: 5, 2: 10}.get(k, 4 + k % 5)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "92": Comic(20, "92", "東京&nbsp;淺草", "", "", ["第1卷 億萬", "第2卷 瑋塡"], pages=lambda k: 3 + k),
}

site = Site("www." + DOMAIN, DOMAIN)
pictures = Site(PICTURES)


def volume_id(comic, k):
    return f"{comic.key}{k:02d}"


@site.route(r"/comics/showcomic\.asp")
def index(req):
    comic = COMICS.get(req.query.get("id", ""))
    if comic is None:
        return Response(404, "<h1>404</h1>")
    links = "".join(f'<li><a href="/comics/showVolpic_1_{volume_id(comic, k)}.html" title="点击浏览卷：{name} ">'
                    f"{name}</a></li>\n" for k, name in enumerate(comic.chapter_names(), start=1))
    page = ('<html><head><meta charset="gbk"><title>comic20</title></head><body>\n<table><tr>'
            f'<td class="comictitle"><b>漫画：</b> {comic.title} <span class="note">[共{len(comic.names)}卷]</span></td>'
            f"</tr></table>\n<ul>\n{links}</ul></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/comics/showVolpic_(\d+)_(\d+?)(\d\d)\.html")
def volume_page(req, i, comic_id, k):
    comic, i, k = COMICS.get(comic_id), int(i), int(k)
    if req.host != VOLUMES or comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    if not 1 <= i <= count:
        return Response(404, "<h1>404</h1>")
    shown = "\n".join(f'<img class="pic" src="http://{PICTURES}/{comic.key}/{volume_id(comic, k)}/{n:03d}.jpg">'
                      for n in range(i, min(i + 1, count) + 1))
    page = (f'<html><head><meta charset="gbk"><title>comic20</title></head><body>\n'
            f"<p>本卷共<b>{count}</b>张 第{i}页</p>\n{shown}\n</body></html>")
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, volume, n):
    return picture(f"{req.host}{req.path}")
