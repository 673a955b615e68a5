# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 16 (www.comic16.test; pictures on img1 and img2.comic16.test), pages in GBK.

/comic/<id>/                  index, newest first, quoted every way (spaces, "'", '"', "\\",
                              "./" and doubled "/" that the scraper cleans away); comic 3310
                              links its chapters relatively in upper-case tags, comic 3311
                              absolutely under its own key (and one other comic's chapter)
/comic/<id>/<k>/              chapter page: "var pictype = N;"
/comic/<id>/<k>/index.js      the numbering parameters the relay passes on:
                              "count=N; path=BASE; width=W;" and, for comic 3310, "server=S;"
/js/vol<type>.js              "var factor = N;" for the types above 10
img1|img2.comic16.test/...    the pictures, named by the numbering scheme

The relay's server text (relay_servers) is "http://img1.comic16.test/|http://img2.comic16.test/".
Faults: site16.noservers=1 makes the server text fail (500); site16.zero=1 makes every chapter's
count 0.
"""

from sites import Response, Site, lock, state, text
from sites.group1data import HOSTS, Comic, picture

MAIN = HOSTS["Site16Main"]
DOMAIN = MAIN.removeprefix("www.")
SERVERS = [f"http://img1.{DOMAIN}/", f"http://img2.{DOMAIN}/"]

COMICS = {
    "3310": Comic(16, "3310", "星海 之歌", "连载中", "2024-05-01", [f"第{k}话" for k in range(1, 13)]),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "3311": Comic(16, "3311", "東京 億瑋", "完結", "2023-08-15", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                  pages=lambda k: 2 + k),
}
# Numbering type of each comic's chapters; above 10 the factor comes from /js/vol<type>.js.
TYPES = {"3310": 1, "3311": 12}
FACTORS = {12: 7}

site = Site(MAIN)
pictures = Site(f"img1.{DOMAIN}", f"img2.{DOMAIN}")


def _fault(name):
    with lock:
        return state.get(f"site16.{name}") == "1"


def relay_servers():
    """The relay's server text, or its failure."""
    if _fault("noservers"):
        return text("relay: down\n", 500)
    return text("|".join(SERVERS))


def _entry(comic, k, name):
    if comic.key == "3310":
        return f"<LI><A HREF = './{k}//' title='{name}'>{name}</A></LI>\n"
    return f'<li><a href="http://{MAIN}/comic/{comic.key}/{k}/">{name}</a></li>\n'


@site.route(r"/comic/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(_entry(comic, k, name) for k, name in reversed(names))
    if comic.key == "3311":
        entries += f'<li><a href="http://{MAIN}/comic/3399/1/">推荐 第1話</a></li>\n'
    page = ("<html><head><title>comic16</title></head><body>\n"
            f"<div class='info'><h1> {comic.title} </h1>\n<p><em>状态: {comic.state}</em>"
            f'<em>更新: {comic.date}</em></p><p class=\\"note\\">.//</p></div>\n'
            f"<ul>\n{entries}</ul></body></html>")
    return Response(body=page, charset="gbk")


def _chapter(comic_id, k):
    comic = COMICS.get(comic_id)
    if comic is None or not 1 <= int(k) <= len(comic.chapter_names()):
        return None
    return comic


@site.route(r"/comic/(\d+)/(\d+)/")
def chapter(req, comic_id, k):
    comic = _chapter(comic_id, k)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    return Response(body=f"<html><head><script>var pictype = {TYPES[comic.key]};</script></head>"
                         f"<body><h2>{comic.chapter_names()[int(k) - 1]}</h2></body></html>", charset="gbk")


@site.route(r"/comic/(\d+)/(\d+)/index\.js")
def parameters(req, comic_id, k):
    comic = _chapter(comic_id, k)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    count = 0 if _fault("zero") else comic.pages(int(k))
    if comic.key == "3310":
        return text(f"count={count}; path={comic.key}/{k}/; width=2; server=2;")
    return text(f"count={count}; path={SERVERS[0]}{comic.key}/{k}/; width=1;")


@site.route(r"/js/vol(\d+)\.js")
def factor(req, kind):
    if int(kind) not in FACTORS:
        return Response(404, "<h1>404</h1>")
    return text(f"var factor = {FACTORS[int(kind)]};")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}{req.path}")
