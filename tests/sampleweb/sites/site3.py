# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 3 (www.manhua3.test, book.manhua3.test, pictures on pic.manhua3.test).

/comic/<key>/ and book.manhua3.test/book/<key>/   index page, UTF-8, chapters oldest first, with a
                                                   "收藏" entry among them
/manhua/common/server.js                           names the picture server; sent gzip-compressed and
                                                   plain in turn (no Content-Encoding). State
                                                   site3.serverjs = first (default) | second | none
                                                   picks the shape (none: neither pattern matches)
/manhua/<key>/<k>.html                             chapter page: hex-encoded picture paths (hero:
                                                   gzip-compressed UTF-8; jianghu, tokyo: plain GBK)
                                                   tokyo has traditional names and state
                                                   State site3.crlf = 1 hides a line break and a
                                                   second address in each chapter's first path
                                                   State site3.huge (index pages) and
                                                   site3.hugechapters (chapter pages) = length | bomb
                                                   make those pages too large: announced above 64 MiB,
                                                   or a small gzip member that inflates past it
pic.manhua3.test/<key>/<k>/<nn>.jpg                the pictures
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, counter, gzipped, picture

MAIN = HOSTS["Site3Main"]
PICTURES = HOSTS["Site3Picture"]

COMICS = {
    # raw title, serial state, date; hero's chapter paths begin with "/", jianghu's do not.
    "hero": Comic(3, "hero", "Hero Academy漫画", "更新至第12话", "2024-05-01",
                  [f"第{k:02d}话" for k in range(1, 13)]),
    "jianghu": Comic(3, "jianghu", "漫画江湖漫画", "", "2023-11-20",
                     ["第1回 出山", "第2回 下山", "第3回 论剑"]),
    # Traditional characters whose second byte in GBK is "\\" (淺) or "|" (東, 億); the bytes of
    # 至 also stand across 现连.
    "tokyo": Comic(3, "tokyo", "東京淺草漫画", "现连载至第3话", "2024-06-01",
                   ["第1話 東京", "第2話 淺草", "第3話 億萬"]),
}

site = Site(MAIN, HOSTS["Site3Second"])
pictures = Site(PICTURES)


def chapter_path(comic, k):
    path = f"manhua/{comic.key}/{k}.html"
    return "/" + path if comic.key == "hero" else path


def index_page(comic):
    entries = []
    for k, name in enumerate(comic.chapter_names(), start=1):
        entries.append(f'<li><a href="{chapter_path(comic, k)}" title="{name}"> {name} </a></li>')
        if k == 2:
            entries.append(f'<li><a href="/user/favorite.html?id={comic.key}" title="收藏"> 收藏 </a></li>')
    return ("<html><head><meta charset=\"utf-8\"><title>manhua3</title></head><body>\n"
            f'<div class="book-title"><h1>{comic.title}</h1></div>\n'
            f'<ul class="detail"><li>状态：<span class="state">{comic.state}</span></li>\n'
            f'<li>更新：<span class="date">{comic.date}</span></li></ul>\n'
            '<ul class="chapters">\n' + "\n".join(entries) + "\n</ul></body></html>")


# Above the 64 MiB a page may take in memory.
HUGE = 64 * 1024 * 1024 + 1
_bomb = []


def huge_page(key):
    """The too large page state `key` asks for; None when unset."""
    with lock:
        kind = state.get(key)
    if kind == "length":
        return Response(body=b"<html>", length=HUGE, send_only=6)
    if kind == "bomb":
        with lock:
            if not _bomb:
                _bomb.append(gzipped(bytes(HUGE)))
            return Response(body=_bomb[0], content_type="text/html")
    return None


@site.route(r"/(?:comic|book)/(\w+)/?")
def index(req, key):
    comic = COMICS.get(key)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    return huge_page("site3.huge") or Response(body=index_page(comic), charset="utf-8")


@site.route(r"/manhua/common/server\.js")
def server_js(req):
    with lock:
        shape = state.get("site3.serverjs", "first")
    server = f"http://{PICTURES}/"
    if shape == "first":
        script = f'var picserver = "{server}";\n'
    elif shape == "second":
        script = f"var ServerList = new Array();\nServerList[0] = '{server}';\n"
    else:
        script = "var nothing = 1;\n"
    data = script.encode("utf-8")
    if counter("site3.serverjs") % 2 == 0:
        data = gzipped(data)
    return Response(body=data, content_type="application/x-javascript")


def chapter_page(comic, k):
    lines = [f'<html><head><title>{comic.title} {comic.chapter_names()[k - 1]}</title></head><body>',
             "<script>var pics = [];"]
    with lock:
        crlf = state.get("site3.crlf") == "1"
    for n in range(1, comic.pages(k) + 1):
        path = f"{comic.key}/{k}/{n:02d}.jpg"
        if crlf and n == 1:
            path += f"\r\nhttp://{HOSTS['Site3Second']}/planted.jpg"
        lines.append(f'pics.push("{path.encode().hex().upper()}");')
    lines.append("</script></body></html>")
    return "\n".join(lines)


@site.route(r"/manhua/(\w+)/(\d+)\.html")
def chapter(req, key, k):
    comic = COMICS.get(key)
    k = int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    huge = huge_page("site3.hugechapters")
    if huge:
        return huge
    page = chapter_page(comic, k)
    if key == "hero":
        return Response(body=gzipped(page.encode("utf-8")), content_type="text/html")
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\w+/\d+/\d+\.jpg)")
def picture_file(req, path):
    return picture(PICTURES + "/" + path)
