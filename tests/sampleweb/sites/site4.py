# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 4 (www/ctc/cnc.comic4b.test), pages in UTF-8.

/type.aspx?id=3     index (chapters newest first, as on every index of the site), "return opw"
                    links, 12 chapters (301..312), plus a "related" cell in the
                    other link shape that must not be read as a chapter
/type.aspx?id=7     index without "return opw", Chinese title and chapters (701..703)
/type.aspx?id=5     traditional title and chapters (501, 502)
/type.aspx?id=9     comic 7's index beginning with the text "return opw" (so still the plain shape)
/display.aspx?id=N  chapter page on the line hosts; one '<span class="pic" title="TOKEN">' line per
                    picture. Without the login cookie "bhfmju=Name=<user>&Pw=<md5 of password>"
                    (user LOGIN_USER, password LOGIN_PASSWORD) the page asks to log in instead.
                    Chapters outside the lists: 901 answers 302 to /show.aspx?id=901; 902's
                    tokens are unknown to the relay's form post, only its "?url=" query knows them.
/pic/<N>/<nn>.jpg   the pictures, on both line hosts
The relay (relay.py) turns tokens into links through resolve_tokens() and resolve_address().
"""

import hashlib
import re

from sites import Response, Site
from sites.group1data import HOSTS, Comic, picture

LOGIN_USER = "reader01"
LOGIN_PASSWORD = "secret01"
TELECOM = HOSTS["Site4TelecomHost"]
NETCOM = HOSTS["Site4NetcomHost"]

COMICS = {
    3: Comic(4, "3", "Star Voyage", "连载中", "2024-04-12", [f"Episode {k}" for k in range(1, 13)]),
    7: Comic(4, "7", "三国演义", "完结", "2022-12-31", ["第一卷 桃园", "第二卷 赤壁", "第三卷 五丈原"]),
    # Traditional characters whose second byte in GBK is "\\" (淺) or "|" (東, 億).
    5: Comic(4, "5", "東方億萬", "連載中", "2024-06-02", ["第1話 東京", "第2話 淺草"]),
}
COMICS[9] = COMICS[7]

site = Site(HOSTS["Site4Main2"], TELECOM, NETCOM)


def chapter_id(comic_id, k):
    return (7 if comic_id == 9 else comic_id) * 100 + k


def index_page(comic_id):
    comic = COMICS[comic_id]
    opw = comic_id == 3
    rows = [f'<tr><td class="title"><h1>{comic.title}</h1></td></tr>',
            f'<tr><td class="status">状态：{comic.state} 更新：{comic.date}</td></tr>']
    for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))):  # newest first
        number = chapter_id(comic_id, k)
        shown = "ShowComic" if k % 2 else "SHOWCOMIC"  # the site mixes the letter case
        if opw:
            rows.append(f'<tr><td><a href="#" onclick="return opw(\'{shown}{number}\')"> {name} </a></td></tr>')
        else:
            rows.append(f'<tr><td><a href="/{shown}{number}" target="_blank"> {name} </a></td></tr>')
    if opw:
        rows.append('<tr><td class="related"><a href="/showcomic999" target="_blank">Related</a></td></tr>')
    head = "return opw is not on this page\n" if comic_id == 9 else ""
    return (head + '<html><head><meta charset="utf-8"><title>comic4</title></head><body>\n<table>\n'
            + "\n".join(rows) + "\n</table></body></html>")


def logged_in(req):
    digest = hashlib.md5(LOGIN_PASSWORD.encode()).hexdigest()
    return f"bhfmju=Name={LOGIN_USER}&Pw={digest}" in (req.headers.get("Cookie") or "")


def chapter_pages(number):
    """Picture count of a chapter, None for a chapter that does not exist."""
    comic_id, k = divmod(number, 100)
    if number in (901, 902):
        return 3
    comic = COMICS.get(comic_id)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return None
    return comic.pages(k)


def picture_link(number, n):
    return f"http://{TELECOM}/pic/{number}/{n:02d}.jpg"


def resolve_tokens(tokens):
    """Links for the relay's form post: tokens "<chapter>-<nn>"; unknown ones give nothing."""
    links = []
    for token in tokens:
        match = re.fullmatch(r"(\d+)-(\d+)", token)
        if match and chapter_pages(int(match.group(1))):
            links.append(picture_link(int(match.group(1)), int(match.group(2))))
    return links


def resolve_address(req, address):
    """Links for the relay's "?url=" query: every picture of the chapter the address names,
    when the request carries the login cookie."""
    match = re.search(r"/display\.aspx\?id=(\d+)", address)
    if not match or not logged_in(req):
        return []
    number = int(match.group(1))
    return [picture_link(number, n) for n in range(1, (chapter_pages(number) or 0) + 1)]


@site.route(r"/type\.aspx")
def index(req):
    comic_id = req.number("id", 0)
    if comic_id not in COMICS:
        return Response(404, "<h1>404</h1>")
    return Response(body=index_page(comic_id), charset="utf-8")


def chapter_page(req, number):
    pages = chapter_pages(number)
    if pages is None:
        return Response(404, "<h1>404</h1>")
    if not logged_in(req):
        return Response(body='<html><body><p>请先登录</p></body></html>', charset="utf-8")
    token = "x{}-{:02d}" if number == 902 else "{}-{:02d}"
    lines = ['<html><head><meta charset="utf-8"><title>chapter</title></head><body>']
    lines += [f'<span class="pic" title="{token.format(number, n)}"></span>' for n in range(1, pages + 1)]
    lines.append("</body></html>")
    return Response(body="\n".join(lines), charset="utf-8")


@site.route(r"/display\.aspx")
def display(req):
    number = req.number("id", 0)
    if number == 901:
        return Response(302, "<a>moved</a>", headers=[("Location", "/show.aspx?id=901")])
    return chapter_page(req, number)


@site.route(r"/show\.aspx")
def show(req):
    return chapter_page(req, req.number("id", 0))


@site.route(r"/pic/(\d+)/(\d+)\.jpg")
def picture_file(req, number, n):
    return picture(f"{TELECOM}/pic/{number}/{n}.jpg")
