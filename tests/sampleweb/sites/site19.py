# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 19 (www.comic19.test; pictures under /go/pics/ or on pic.comic19.test), pages in UTF-8.

/go/list_<id>.html          index: title, state and date, then the chapters newest first
comic 331                   chapters linked relatively by their first page: "331-<kk>_1.html"
                            (chapter 4: "331-04_1.htm"); pages /go/331-<kk>_<n>.htm link their
                            pictures relatively, as "pics/logo/..." or "go/pics/logo/..." in turn
                            (a "go/" inside a folder name). Chapter 5 has 7 pages, the last an
                            advertisement. The index holds a character beyond U+FFFF.
comic 332                   traditional names; chapters linked absolutely without page number
                            ("http://www.comic19.test/go/332/<k>"), pages /go/332/<k>_<n>.htm with
                            absolute picture links on pic.comic19.test
                            A page shows one picture and the page count; pages past the count are
                            404. State site19.nomatch=1: every page answers without a picture.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

MAIN = HOSTS["Site19Main"]
PICTURES = HOSTS["Site19Picture"]

COMICS = {
    "331": Comic(19, "331", "星海漫游", "连载中", "2024-05-20", [f"第{k}话" for k in range(1, 13)],
                 pages=lambda k: 7 if k == 5 else 3 + k % 3),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "332": Comic(19, "332", "淺草東京", "連載中", "2024-06-08", ["第1話 億萬", "第2話 瑋塡"], pages=lambda k: 3),
}
ADVERTISED = ("331", 5)  # this chapter's last page is an advertisement

site = Site(MAIN)
pictures = Site(PICTURES)


def first_page_link(comic, k):
    if comic.key == "332":
        return f"http://{MAIN}/go/332/{k}"
    ending = "htm" if k == 4 else "html"
    return f"331-{k:02d}_1.{ending}"


def picture_link(comic, k, n):
    if comic.key == "332":
        return f"http://{PICTURES}/332/{k}/{n:02d}.jpg"
    if (comic.key, k) == ADVERTISED and n == comic.pages(k):
        return "pics/advertisement/summer.jpg"
    return f"{'go/' if n % 2 == 0 else ''}pics/logo/331/{k:02d}/{n:02d}.jpg"


@site.route(r"/go/list_(\d+)\.html")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(f'<li><a class="chapter" href="{first_page_link(comic, k)}" title="{name}">{name}</a></li>\n'
                      for k, name in reversed(names))
    page = ('<html><head><meta charset="utf-8"><title>comic19</title></head><body>\n'
            "<!-- \U0001F4DA -->\n"
            f'<h1 class="bookname">{comic.title}</h1>\n'
            f"<p><span>状态：{comic.state}</span> <span>更新：{comic.date}</span></p>\n"
            f"<ul>\n{entries}</ul></body></html>")
    return Response(body=page, charset="utf-8")


@site.route(r"/go/(?:(331)-(\d+)|(332)/(\d+))_(\d+)\.html?")
def chapter_page(req, key_a, k_a, key_b, k_b, n):
    comic, k, n = COMICS.get(key_a or key_b), int(k_a or k_b), int(n)
    with lock:
        nomatch = state.get("site19.nomatch") == "1"
    if nomatch:
        return Response(body=f"<html><body><p>第{n}页 正在维护</p></body></html>", charset="utf-8")
    if not 1 <= k <= len(comic.chapter_names()) or not 1 <= n <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    page = (f'<html><head><meta charset="utf-8"><title>{comic.title}</title></head><body>\n'
            f'<div class="pic"><img class="comic" src="{picture_link(comic, k, n)}" alt="{comic.title}"></div>\n'
            f'<p>第<span id="page">{n}</span>页 共<span id="total">{comic.pages(k)}</span>页</p>'
            "</body></html>")
    return Response(body=page, charset="utf-8")


@site.route(r"/go/pics/(logo/331/\d+/\d+|advertisement/\w+)\.jpg")
def relative_picture(req, path):
    return picture(f"{req.host}{req.path}")


@pictures.route(r"/332/(\d+)/(\d+)\.jpg")
def picture_file(req, k, n):
    return picture(f"{req.host}{req.path}")
