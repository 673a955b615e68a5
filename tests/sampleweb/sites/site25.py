# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 25 (www.comic25.test; pictures on pic.comic25.test), pages in GBK, quoted every way,
with spaces and capitals that the scraper flattens away.

/html/<id>/                         index, newest first: the header (a finished comic's state is
                                    "已完结"), a "最新" link to the newest chapter first, then the
                                    chapters, linked relatively ("/html/...") or absolutely, names
                                    with "&nbsp;". A chapter's address holds its date:
                                    /html/<id>/<yyyy>/<mm>/<dd>/<k>
<chapter>.html, <chapter>_<n>.html  page n of the chapter: a script naming the picture folder,
                                    the fifth picture's name and the count; the page's picture
                                    and "共N页". Past the count, the last page is shown.
pic.comic25.test/<id>/<k>/<name>    the pictures (names in lower case)

Comic 1044 (12 chapters) shows every case of the guessed names: chapter 1 has two pictures, 2
three and 3 four (and no fifth page: 404, as every page past the count of 1045); chapter 4's
names do not follow the scheme; chapter 5's fifth page has no script and its pages claim one
page more than there is (that page is 404). The others follow the scheme. Comic 1045 has
traditional names; comic 1046 lists no chapter, only its "最新" link.
Faults on any path: see pagefaults.py (fault.<host><path>=...).
"""

import re

from sites import Response
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site25Main"]
PICTURES = HOSTS["Site25Picture"]

COMICS = {
    "1044": Comic(25, "1044", "星海 Voyager", "连载中", "", [f"第{k}话&nbsp;Start{k}" for k in range(1, 13)],
                  pages=lambda k: {1: 2, 2: 3, 3: 4, 4: 6, 5: 5}.get(k, 5 + k % 4)),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "1045": Comic(25, "1045", "東京 億瑋", "已完结", "", ["第1話&nbsp;淺草", "第2話&nbsp;塡詞", "第3話&nbsp;東京"],
                  pages=lambda k: 4 + k),
    "1046": Comic(25, "1046", "空 白", "连载中", "", ["第1话"]),
}

site = FaultySite(MAIN)
pictures = FaultySite(PICTURES)


def chapter_path(comic, k):
    year, day = (2023, 10 + k) if comic.key == "1045" else (2024, 10 + k)
    return f"/html/{comic.key}/{year}/05/{day:02d}/{k}"


def picture_name(comic, k, n):
    prefix = "p" if (comic.key, k) == ("1044", 4) else ""
    return f"{prefix}{n - 1:03d}{n:03d}.jpg"


def _entry(comic, k, name):
    link = chapter_path(comic, k) + ".html"
    if k % 3 == 0:
        return f'<li><a href="http://{MAIN}{link}" title="{name}">{name}</a></li>\n'
    return f"<li><a href='{link}'>{name}</a></li>\n"


@site.route(r"/html/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    newest = chapter_path(comic, len(names)) + ".html"
    entries = "".join(_entry(comic, k, name) for k, name in reversed(names)) if comic.key != "1046" else ""
    page = ('<HTML><HEAD><META charset="gbk"><TITLE>comic25</TITLE></HEAD><BODY>\n'
            f'<DIV class="book"><H1 class="title"> {comic.title} </H1>\n'
            f"<P class='state'>状态：<B>{comic.state}</B></P></DIV>\n"
            f'<UL class="newest"><LI><A href="{newest}">最新 章节</A></LI></UL>\n'
            f'<UL class="chapters">\n{entries}</UL></BODY></HTML>')
    return Response(body=page, charset="gbk")


@site.route(r"/html/(\d+)/\d+/\d+/\d+/(\d+)(?:_(\d+))?\.html")
def chapter_page(req, comic_id, k, n):
    comic, k, n = COMICS.get(comic_id), int(k), int(n or 1)
    if comic is None or not 1 <= k <= len(comic.chapter_names()) \
            or not re.fullmatch(re.escape(chapter_path(comic, k)) + r"(_\d+)?\.html", req.path):
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    odd = (comic.key, k) == ("1044", 5)
    claimed = count + 1 if odd else count
    if n < 1 or n > count and (odd or (comic.key, k) == ("1044", 3) or comic.key == "1045"):
        return Response(404, "<h1>404</h1>")
    shown = min(n, count)
    folder = f"http://{PICTURES}/{comic.key}/{k}/"
    script = "" if odd else (
        f"<SCRIPT>var PicDir = '{folder}'; var PicName = \"{picture_name(comic, k, min(5, count)).upper()}\"; "
        f"var Total = {count};</SCRIPT>\n")
    page = (f"<HTML><HEAD><TITLE>{comic.title}</TITLE>{script}</HEAD><BODY>\n"
            f"<IMG id='pic' src='{folder}{picture_name(comic, k, shown).upper()}' alt=\"{comic.title}\">\n"
            f"<P>第{shown}页 共{claimed}页</P></BODY></HTML>")
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)/(p?\d{6})\.jpg")
def picture_file(req, comic_id, k, name):
    return picture(f"{req.host}{req.path}")
