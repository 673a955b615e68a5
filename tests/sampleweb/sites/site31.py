# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 31 (www.comic31.test; chapter pages on view31.cn.test, pictures on img.comic31.test),
pages in GBK; every page takes faults on demand (pagefaults.py).

/comic/<id>/                index, quoted with apostrophes: title, state and date, then the
                            chapters oldest first, linked under "view31.com.test" (the site
                            serves them under ".cn"); between them links that are not chapters,
                            whose names hold markup. Comic 3128's chapter 5 is named "</b>第5话"
                            (kept: the markup stands first) and chapter 2 names the site ".com"
/view/<id>/<k>.html         the chapter: picSep names the separator, picList joins the picture
                            names "<id>/<kk>/<name>" with it; comic 3128 uses "|" in odd chapters,
                            ",," in even ones, and chapter 3 names no separator and ends every name
                            in "$" itself; comic 3129's names hold 東 and 億, whose second GBK byte
                            is "|", its separator
img.comic31.test/Images/<id>/<kk>/<name>   the pictures
"""

from sites import Response
from sites.group1data import HOSTS, Comic, find_chapter, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site31Main"]
CHAPTERS = HOSTS["Site31Chapters"]
PICTURES = HOSTS["Site31Picture"]
WRITTEN = CHAPTERS.replace(".cn", ".com")

COMICS = {
    "3128": Comic(31, "3128", "海賊之心", "连载中", "2024-09-09",
                  ["第1话", "第2话 官网.com首发"] + [f"第{k}话" for k in range(3, 12)],
                  pages=lambda k: {7: 12}.get(k, 2 + k % 3)),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "3129": Comic(31, "3129", "東京億瑋", "完結", "2021-03-03", ["第1話 淺草", "第2話 塡詞"], pages=lambda k: 3),
}

site = FaultySite(MAIN)
chapters = FaultySite(CHAPTERS)
pictures = FaultySite(PICTURES)


def shown_name(comic, k, name):
    return "</b>" + name if (comic.key, k) == ("3128", 5) else name


@site.route(r"/comic/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    entries = ""
    for k, name in enumerate(comic.chapter_names(), start=1):
        entries += (f"<li class='vol'><a href=' http://{WRITTEN}/view/{comic.key}/{k}.html ' target='_blank'>"
                    f"{shown_name(comic, k, name)}</a></li>\n")
        if k % 4 == 2:
            entries += f"<li class='vol'><a href='http://{WRITTEN}/hot/{k}.html'>热门<b>推荐</b></a></li>\n"
    page = ("<html><head><title>comic31</title></head><body>\n"
            f"<div class=\"title\"><h1>{comic.title}</h1><ul><li>状态：{comic.state}</li>\n"
            f"<li>更新：{comic.date}</li></ul></div>\n<ul class='list'>\n{entries}</ul></body></html>")
    return Response(body=page, charset="gbk")


def picture_names(comic, k):
    if comic.key == "3129":
        return [f"{comic.key}/{k:02d}/東京億{n:02d}.jpg" for n in range(1, comic.pages(k) + 1)]
    return [f"{comic.key}/{k:02d}/{n:03d}.jpg" for n in range(1, comic.pages(k) + 1)]


@chapters.route(r"/view/(\d+)/(\d+)\.html")
def chapter_page(req, comic_id, k):
    comic, k = find_chapter(COMICS, comic_id, k)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = picture_names(comic, k)
    if comic.key == "3128" and k == 3:
        script = "var picList = '" + "".join(name + "$" for name in names) + "';"
    else:
        separator = "|" if comic.key == "3129" or k % 2 else ",,"
        script = f"var picSep = '{separator}';\nvar picList = '{separator.join(names)}';"
    page = (f"<html><head><title>{comic.title}</title></head><body>\n"
            f"<script type='text/javascript'>\n{script}\n</script>\n<div id='pic'></div></body></html>")
    return Response(body=page, charset="gbk")


@pictures.route(r"/Images/(\d+)/(\d+)/(.+)")
def picture_file(req, comic_id, k, name):
    return picture(f"{req.host}{req.path}")
