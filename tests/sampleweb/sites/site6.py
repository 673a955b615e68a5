# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 6 (www.comic6.test; chapters and pictures on ctc/cnc.comic6.test), pages in GBK.

/comic/88/          index with "return opw" links, 10 chapters (8801..8810), newest first
                    (as on every index of the site)
/comic/66/          index with plain links, Chinese title and chapters (6601..6603)
/comic/55/          the same with traditional title and chapters (5501, 5502)
/display.aspx?id=N  chapter page on a line host: one '<span class="pic" title="%uXXXX...">' line per
                    picture, the link %u-escaped and pointing at the same line host
/pic/<N>/<nn>.jpg   the pictures
"""

from sites import Response, Site
from sites.group1data import HOSTS, Comic, percent_u, picture

LINE_HOSTS = (HOSTS["Site6Telecom"], HOSTS["Site6Netcom"])

COMICS = {
    88: Comic(6, "88", "Moon Garden", "连载中", "2024-02-02", [f"Chapter {k}" for k in range(1, 11)]),
    66: Comic(6, "66", "西游新记", "完结", "2020-01-09", ["第一回 石猴", "第二回 拜师", "第三回 大闹"]),
    # Traditional characters whose second byte in GBK is "\\" (淺) or "|" (東, 億).
    55: Comic(6, "55", "淺草東京", "連載中", "2024-06-03", ["第1回 淺草", "第2回 億萬"]),
}

site = Site("www." + HOSTS["Site6Domain"], HOSTS["Site6Domain"])
lines = Site(*LINE_HOSTS)


def index_page(comic_id, comic=None):
    comic = comic or COMICS[comic_id]
    rows = [f'<tr><td class="head"><h1>{comic.title}</h1><span class="date">更新：{comic.date}</span>'
            f'<span class="state">状态：{comic.state}</span></td></tr>']
    for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))):  # newest first
        number = comic_id * 100 + k
        if comic_id == 88:
            rows.append(f'<tr><td><a href="#" onclick="return opw(\'ShowDialog.aspx?id={number}\')">{name}</a></td></tr>')
        else:
            rows.append(f'<tr><td><a href="/ShowDialog.aspx?id={number}" target="_blank">{name}</a></td></tr>')
    return ('<html><head><meta charset="gbk"><title>comic6</title></head><body>\n<table>\n'
            + "\n".join(rows) + "\n</table></body></html>")


@site.route(r"/comic/(\d+)/?")
def index(req, comic_id):
    if int(comic_id) not in COMICS:
        return Response(404, "<h1>404</h1>")
    return Response(body=index_page(int(comic_id)), charset="gbk")


@lines.route(r"/display\.aspx")
def display(req):
    number = req.number("id", 0)
    comic, k = COMICS.get(number // 100), number % 100
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    out = [f'<html><head><meta charset="gbk"><title>{comic.title}</title></head><body>']
    for n in range(1, comic.pages(k) + 1):
        out.append(f'<span class="pic" title="{percent_u(f"http://{req.host}/pic/{number}/{n:02d}.jpg")}"></span>')
    out.append("</body></html>")
    return Response(body="\n".join(out), charset="gbk")


@lines.route(r"/pic/(\d+)/(\d+)\.jpg")
def picture_file(req, number, n):
    return picture(f"{req.host}/pic/{number}/{n}.jpg")
