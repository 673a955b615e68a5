# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 9 (www.manga9.test; some pictures on img.manga9.test), pages in UTF-8.

/manhua/<id>.htm            index, chapters oldest first, apostrophes in the markup; a "cover" link
                            to the newest chapter whose text is only "</div>"
                            2211: 10 chapters; 2212: traditional names; 2213: no title on the page
/vol/<id>_<k>_<i>.html      page i (from 0) of chapter k: one picture and 'var total = N;'.
                            2211 and 2213 answer ".html" only, 2212 ".htm" only; the other answers
                            404. Even pages name a path under www.manga9.test, odd ones an
                            absolute picture address on img.manga9.test.
                            State site9.ad=<i>: page i of comic 2211 answers an advertisement
                            without a picture. State site9.badcount=1: 'var total = ??;'.
/pics/<id>/<k>/<nnn>.jpg    the pictures, on both hosts
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

MAIN = HOSTS["Site9Main"]
PICTURES = HOSTS["Site9Picture"]

COMICS = {
    "2211": Comic(9, "2211", "樱花物语", "", "", [f"第{k}话" for k in range(1, 11)], pages=lambda k: 3 + k % 3),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "2212": Comic(9, "2212", "淺草東京", "", "", ["第1話 東京", "第2話 淺草塡", "第3話 億萬瑋"], pages=lambda k: 3),
    "2213": Comic(9, "2213", "", "", "", ["上篇", "下篇"], pages=lambda k: 2),
}
EXTENSION = {"2211": "html", "2212": "htm", "2213": "html"}

site = Site(MAIN, PICTURES)


@site.route(r"/manhua/(\d+)\.html?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None or req.host != MAIN:
        return Response(404, "<h1>404</h1>")
    names = comic.chapter_names()
    heading = f"<h1 class='title'>{comic.title}</h1>" if comic.title else "<h2>漫画列表</h2>"
    entries = "\n".join(f"<li><a href='/vol/{comic_id}_{k}_0.htm' title='{name}'>{name}</a></li>"
                        for k, name in enumerate(names, start=1))
    page = ("<html><head><meta charset='utf-8'><title>manga9</title></head><body>\n" + heading + "\n"
            f"<div class='cover'><a href='/vol/{comic_id}_{len(names)}_0.htm' class='start'></div></a>\n"
            f"<ul class='chapters'>\n{entries}\n</ul></body></html>")
    return Response(body=page, charset="utf-8")


def picture_text(comic, k, i):
    path = f"pics/{comic.key}/{k}/{i:03d}.jpg"
    return f"http://{PICTURES}/{path}" if i % 2 else path


@site.route(r"/vol/(\d+)_(\d+)_(\d+)\.(html?)")
def chapter_page(req, comic_id, k, i, extension):
    comic = COMICS.get(comic_id)
    k, i = int(k), int(i)
    if (comic is None or req.host != MAIN or extension != EXTENSION[comic_id]
            or not 1 <= k <= len(comic.chapter_names()) or not 0 <= i < comic.pages(k)):
        return Response(404, "<h1>404</h1>")
    with lock:
        ad = state.get("site9.ad")
        total = "??" if state.get("site9.badcount") == "1" else str(comic.pages(k))
    name = comic.chapter_names()[k - 1]
    if comic_id == "2211" and ad == str(i):
        return Response(body="<html><body><p>广告</p></body></html>", charset="utf-8")
    page = (f'<html><head><meta charset="utf-8"><title>{comic.title} {name}</title></head><body>\n'
            f'<div class="pic"><img id="comic" src="{picture_text(comic, k, i)}" alt="{name}"></div>\n'
            f"<script>var total = {total};</script>\n</body></html>")
    return Response(body=page, charset="utf-8")


@site.route(r"/pics/(\d+/\d+/\d+\.jpg)")
def picture_file(req, path):
    return picture(f"{req.host}/{path}")
