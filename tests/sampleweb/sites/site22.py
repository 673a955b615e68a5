# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 22 (four domains comic22.test, comic22b.test, comic22c.test, comic22d.test, each also with
"www.", and alt.comic22.test; chapter pages on the host the relay names, www.comic22.test;
pictures on img1 to img3.comic22.test), pages in GBK.

/manhua/<id>/        index on every host: the state, the title, the chapters
comic 5124   the newer layout (pattern A): chapters oldest first as <li class="ch"> rows, hrefs
             in double, single or no quotes ending "1.html", "1.HTM", "index.html" or
             "INDEX.htm" before "?s=<server>"; the newest chapter twice in a row, its name in
             <font>; a "秃头" row and a row titled "盗下版" among them. Chapter 4 names no server,
             chapter 5 server 9 (past the list).
comic 5125   the older layout (pattern B): traditional names, newest first in table cells, two
             of them followed by "在线漫画书" or "在线漫画"
/manhua/<id>/<kk>/<i>.htm   chapter page i (odd): "var total = N;" and pictures i and i + 1, the
             second "/s.gif" on the last page of an odd count; 404 past N. State
             site22.nomatch=1: pages without the pictures (the walk then meets the 404 past the
             chapter).
img<n>.comic22.test/<id>/<kk>/<nnn>.jpg   the pictures, on every server
Relay (relay.py): relay_servers() and relay_host(); states site22.servers=none and
site22.host=none take the servers or the host out of the answers.
Faults on any page: pagefaults.py.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import page_fault

DOMAINS = [HOSTS[f"Site22Domain{n}"] for n in (1, 2, 3, 4)]
CHAPTER_HOST = HOSTS["Site22Single"]
SERVERS = [f"img{n}.{DOMAINS[0]}" for n in (1, 2, 3)]

COMICS = {
    "5124": Comic(22, "5124", "铁甲战记漫画", "连载中", "", [f"第{k}回" for k in range(1, 11)],
                  pages=lambda k: {1: 5, 2: 20}.get(k, 3 + k % 4)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "5125": Comic(22, "5125", "東京億瑋", "已完结", "", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                  pages=lambda k: 2 + k),
}
SERVER_NUMBERS = {"5124": [1, 2, 3, None, 9, 1, 2, 3, 1, 2]}

site = Site(*DOMAINS, *(f"www.{domain}" for domain in DOMAINS), HOSTS["Site22Alternative"])
pictures = Site(*SERVERS)


def server_number(comic_id, k):
    numbers = SERVER_NUMBERS.get(comic_id)
    return numbers[k - 1] if numbers else 1 + k % 3


def chapter_href(comic_id, k):
    """The chapter's link as the index writes it: endings and quotes vary."""
    ending = ["1.html", "1.HTM", "index.html", "INDEX.htm"][k % 4]
    server = server_number(comic_id, k)
    path = f"/manhua/{comic_id}/{k:02d}/{ending}" + ("" if server is None else f"?s={server}")
    return [f'"{path}"', f"'{path}'", path][k % 3]


def layout_a(comic):
    rows = [f'<li class="ch"><a href={chapter_href(comic.key, k)} title="{name}">{name}</a></li>'
            for k, name in enumerate(comic.chapter_names(), start=1)]
    newest = len(rows)
    rows[-1] = (f'<li class="ch"><a href={chapter_href(comic.key, newest)}><font color="red">'
                f"{comic.chapter_names()[-1]}</font></a></li>")
    rows.append(rows[-1])  # named twice in a row
    rows.insert(3, f'<li class="ch"><a href="/manhua/{comic.key}/91/1.html?s=1">秃头侦探 番外</a></li>')
    rows.insert(6, f'<li class="ch"><a href="/manhua/{comic.key}/92/1.html?s=1" title="盗下版">第4回 抢先</a></li>')
    return '<ul class="chapters">\n' + "\n".join(rows) + "\n</ul>"


def layout_b(comic):
    # Two names carry the site's words "在线漫画书" and "在线漫画", which the program drops.
    words = {1: "在线漫画书", 2: "在线漫画"}
    cells = [f"<td><a href={chapter_href(comic.key, k)} target=_blank>{name}{words.get(k, '')}</a></td>"
             for k, name in reversed(list(enumerate(comic.chapter_names(), start=1)))]
    return '<table class="vol"><tr>' + "".join(cells) + "</tr></table>"


@site.route(r"/manhua/(\d+)/?")
def index(req, comic_id):
    fault = page_fault(req, f"http://{req.host}/")
    if fault:
        return fault
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    chapters = layout_a(comic) if comic_id == "5124" else layout_b(comic)
    page = (f'<html><head><meta charset="gbk"><title>{comic.title}在线漫画书 - 漫画22</title></head><body>\n'
            f'<p class="nav"><a href="/">首页</a> &gt; <a href="/manhua/{comic_id}/index.html">{comic.title}在线漫画</a></p>\n'
            f'<div class="book"><p class="state">状态：{comic.state}</p>\n<h1> {comic.title} </h1></div>\n'
            f"{chapters}\n</body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/manhua/(\d+)/(\d+)/(\d+)\.htm")
def chapter_page(req, comic_id, k, i):
    fault = page_fault(req)
    if fault:
        return fault
    comic, k, i = COMICS.get(comic_id), int(k), int(i)
    if req.host != CHAPTER_HOST or comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    if not 1 <= i <= count or i % 2 == 0:
        return Response(404, "<h1>404</h1>")
    with lock:
        nomatch = state.get("site22.nomatch") == "1"
    if nomatch:
        return Response(body=f"<html><body><p>第{i}页 图片维护中</p></body></html>", charset="gbk")
    second = f"/{comic_id}/{k:02d}/{i + 1:03d}.jpg" if i < count else "/s.gif"
    page = (f'<html><head><meta charset="gbk"><title>{comic.title}</title></head><body>\n'
            f"<script>var total = {count};</script>\n"
            f'<div class="pics"><img id="pic1" src=" /{comic_id}/{k:02d}/{i:03d}.jpg ">\n'
            f'<img id="pic2" src="{second}"></div>\n</body></html>')
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}{req.path}")


def relay_servers():
    """The relay's server list: a script whose commented-out line names a server no longer run;
    with site22.servers=none only commented lines."""
    with lock:
        none = state.get("site22.servers") == "none"
    lines = ["var ServerList = new Array();", "//ServerList[0] = \"http://old.comic22.test\";"]
    if none:
        lines += [f'//ServerList[{n}] = "http://{host}";' for n, host in enumerate(SERVERS)]
    else:
        lines += [f'ServerList[{n}] = "http://{host}";' for n, host in enumerate(SERVERS)]
    return "\n".join(lines) + "\n"


def relay_host():
    """The relay's host answer, spaces inside; with site22.host=none without a host."""
    with lock:
        none = state.get("site22.host") == "none"
    if none:
        return 'var ServerHost = "";\n'
    return f'var ServerHost = "http:// {CHAPTER_HOST} ";\n'
