# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 8 (www.comic8.test; pictures on img.comic8.test), pages in GBK full of quotes.

/html/<id>/                  index, chapters newest first; quotes stand in the title and the names
                             4501: 10 chapters; 4502: traditional title and names; 4503: a stub
                             that names one chapter without a name, so the program asks the relay
/html/<id>/volume<k>.htm     page 1 of chapter k (also "?p=1", the same page): two pictures in
                             'pic = BASE64;' lines, the prefix script /js/c8/config.js, the site's
                             counter /js3/count.js, a foreign script and a link to "?p=2"
/html/<id>/volume<k>.htm?p=2 page 2: links page 1 and the bare-named script pics<k>.js; any other
                             "?p=" answers 404 at once. Comic 4503's pages want the relay's three
                             cookies (relay_cookies) and answer a login notice without them.
                             State site8.empty=1: every page 2 first answers an empty body.
/html/<id>/pics<k>.js        the middle pictures, one repeated, and an escaped absolute link to
/js/c8/<id>/<k>.js           the last picture
/js/c8/config.js             'var base = BASE64;': the picture prefix http://img.comic8.test/
/js3/count.js                names a picture that must never be read
img.comic8.test/<id>/<k>/<nn>.jpg  the pictures (4502: 淺<nn>.jpg)

Picture paths are written as Base64 chunks, a piece per path segment, each with its padding.
The relay (relay.py) hands out cookies on "?c=1..3" and lists a stub comic's chapters.
"""

import base64

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, first_time, picture

MAIN = HOSTS["Site8Main"]
PICTURES = HOSTS["Site8Picture"]
FOREIGN = HOSTS["Site8Foreign"]

COMICS = {
    "4501": Comic(8, "4501", '星海"漫游"记', "连载中", "2024-04-12",
                  [f"第{k}话" if k != 3 else '第3话 "决战"' for k in range(1, 11)], pages=lambda k: 4 + k % 3),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "4502": Comic(8, "4502", "淺草東京物語", "連載中", "2024-06-05",
                  ["第1話 東京", "第2話 淺草", "第3話 億萬塡瑋"], pages=lambda k: 4),
    "4503": Comic(8, "4503", "妖怪名录", "完结", "2023-09-30", ["第1回 出发", "第2回 山路", "第3回 归来"],
                  pages=lambda k: 5),
}
STUB = "4503"

# The relay's cookies: (what it answers on "?c=N" when the jar so far holds `needs`).
COOKIES = {
    "1": (None, ["sid=s8; path=/", "bare=1"]),
    "2": ("sid=s8;", ["sid=s8; path=/", "pass=p8; path=/"]),
    "3": ("pass=p8;", ["key=k8; HttpOnly"]),
}
JAR = "sid=s8;pass=p8;key=k8;"

site = Site(MAIN, HOSTS["Site8Domain"])
pictures = Site(PICTURES)


def chunks(data):
    """Base64 of each path segment with its padding, joined: "=" ends a chunk."""
    pieces = data.split(b"/")
    return "".join(base64.b64encode(piece + b"/" if k < len(pieces) - 1 else piece).decode()
                   for k, piece in enumerate(pieces))


def picture_path(comic, k, n):
    name = f"淺{n:02d}.jpg" if comic.key == "4502" else f"{n:02d}.jpg"
    return f"{comic.key}/{k}/{name}"


def pic_line(comic, k, n, escaped=False):
    quote = '\\"' if escaped else "'"
    return f"pic = {quote}{chunks(picture_path(comic, k, n).encode('gbk'))}{quote};"


def chapter_list(comic, ending=""):
    return "\n".join(f"<li><a href='volume{k}.htm{ending}' title='{name}'>{name}</a></li>"
                     for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))))


@site.route(r"/html/(\d+)/?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    chapters = "<li><a href='volume0.htm'> </a></li>" if comic_id == STUB else chapter_list(comic)
    page = ('<html><head><meta charset="gbk"><title>comic8</title></head><body>\n'
            f"<div class='intro'><h1>{comic.title}</h1>\n"
            f'<p>状态：<em>{comic.state}</em></p><p>更新：<em>{comic.date}</em></p></div>\n'
            f"<ul class='volumes'>\n{chapters}\n</ul></body></html>")
    return Response(body=page, charset="gbk")


def has_cookies(req):
    return JAR in (req.headers.get("Cookie") or "")


def chapter_of(comic_id, k):
    comic = COMICS.get(comic_id)
    if comic is None or not 1 <= int(k) <= len(comic.chapter_names()):
        return None
    return comic


@site.route(r"/html/(\d+)/volume(\d+)\.htm")
def chapter_page(req, comic_id, k):
    comic = chapter_of(comic_id, k)
    page = req.query.get("p", "1")
    if comic is None or page not in ("1", "2"):
        return Response(404, "<h1>404</h1>")
    k = int(k)
    if comic_id == STUB and not has_cookies(req):
        return Response(body="<html><body><p>请先登录</p></body></html>", charset="gbk")
    head = (f'<html><head><meta charset="gbk"><title>{comic.title} {comic.chapter_names()[k - 1]}</title>\n'
            "<script src='/js/c8/config.js'></script>\n")
    if page == "1":
        body = (head + '<script src="/js3/count.js"></script>\n'
                f'<script src="http://{FOREIGN}/ad.js"></script>\n</head><body>\n'
                f"<p><a href='/html/{comic_id}/'>目录</a></p>\n"
                f"<script>{pic_line(comic, k, 1)}</script>\n<script>{pic_line(comic, k, 2)}</script>\n"
                f"<p><a href='volume{k}.htm?p=2'>下一页</a></p>\n</body></html>")
        return Response(body=body, charset="gbk")
    with lock:
        empty = state.get("site8.empty") == "1"
    if empty and first_time(f"site8 {req.target}"):
        return Response(body=b"")
    body = (head + "</head><body>\n"
            f"<p><a href='volume{k}.htm'>上一页</a></p>\n"
            f"<script src='pics{k}.js'></script>\n</body></html>")
    return Response(body=body, charset="gbk")


@site.route(r"/html/(\d+)/pics(\d+)\.js")
def middle_script(req, comic_id, k):
    comic = chapter_of(comic_id, k)
    if comic is None:
        return Response(404, "// 404")
    k = int(k)
    last = comic.pages(k)
    lines = [pic_line(comic, k, n, escaped=True) for n in [2] + list(range(3, last))]
    lines.append(f'var url = "http:\\/\\/{MAIN}\\/js\\/c8\\/{comic_id}\\/{k}.js";')
    lines.append('document.write("<img src=\\"/images/loading.gif\\">");')
    return Response(body="\n".join(lines) + "\n", content_type="application/x-javascript", charset="gbk")


@site.route(r"/js/c8/(\d+)/(\d+)\.js")
def last_script(req, comic_id, k):
    comic = chapter_of(comic_id, k)
    if comic is None:
        return Response(404, "// 404")
    return Response(body=pic_line(comic, int(k), comic.pages(int(k))) + "\n",
                    content_type="application/x-javascript", charset="gbk")


@site.route(r"/js/c8/config\.js")
def config_script(req):
    prefix = base64.b64encode(f"http://{PICTURES}/".encode()).decode()
    return Response(body=f"var base = '{prefix}';\n", content_type="application/x-javascript")


@site.route(r"/js3/count\.js")
def counter_script(req):
    return Response(body=f"pic = '{chunks(b'counted/0.jpg')}';\n", content_type="application/x-javascript")


@pictures.route(r"/(\d+/\d+/[^/]+\.jpg)")
def picture_file(req, path):
    return picture(f"{PICTURES}/{path}")


def relay_cookies(req, number):
    """The relay's "?c=N" answer: its Set-Cookie lines, given the cookies the request brought."""
    needs, cookies = COOKIES.get(number, (None, []))
    if needs is not None and needs not in (req.headers.get("Cookie") or ""):
        cookies = []
    return Response(body="ok", headers=[("Set-Cookie", cookie) for cookie in cookies])


def relay_chapters(req):
    """The relay's chapter list for the stub comic its Referer names, in the index's shape; an
    empty list without the three cookies."""
    referer = req.headers.get("Referer") or ""
    comic = COMICS[STUB]
    listed = has_cookies(req) and referer.rstrip("/").endswith(f"/html/{STUB}")
    chapters = chapter_list(comic) if listed else ""
    return Response(body=f"<html><body><ul>\n{chapters}\n</ul></body></html>", charset="gbk")
