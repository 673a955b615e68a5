# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 11 (www.manhua11.test; pictures on img.manhua11.test), pages in UTF-8 quoted with apostrophes.

/comic/7001/   index: "&diams;"/"&#9830;" around the title, a state with two spaces, a two-digit
               year ("09-03-15"), 10 chapters newest first linked straight to their pages, names
               inside "<span>" and the first one with " [" in it
/comic/7002/   traditional title and chapters; each chapter is a "fix('/go.asp?c=<page>')" link the
               relay resolves (resolve() below)
/comic/7003/   chapters but no title: the program lists nothing
/comic/<id>/<id><kk>.html (7001) or .htm (7002)
               chapter page: a link to a picture named like the page itself (".jpg", ".JPG", ".png"
               or ".PNG" by chapter), the picture path and extension in a script, and one option
               per picture whose value ends ".html", ".HTML" or ".htm"
img.manhua11.test/pics/<id>/<kk>/<nn>.<ext>   the pictures (7001: jpg, 7002: png)
"""

import re

from sites import Response, Site
from sites.group1data import HOSTS, Comic, picture

MAIN = HOSTS["Site11Main"]
PICTURES = "img." + MAIN.removeprefix("www.")

COMICS = {
    "7001": Comic(11, "7001", "星河旅人", " 连载 中 ", "09-03-15",
                  ["第1话 [序章]"] + [f"第{k}话" for k in range(2, 11)]),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "7002": Comic(11, "7002", "東京淺草物語", "已 完 結", "2024-06-04",
                  ["第1話 億萬", "第2話 瑋塡", "第3話 淺草", "第4話 東京"]),
    "7003": Comic(11, "7003", "", "连载中", "2024-01-01", ["第1话", "第2话"]),
}
EXTENSIONS = {"7001": "jpg", "7002": "png"}
OWN_NAME = [".jpg", ".JPG", ".png", ".PNG"]

site = Site(MAIN)
pictures = Site(PICTURES)


def pages(k):
    return 3 + k % 3


def page_name(comic_id, k):
    return f"{comic_id}{k:02d}." + ("htm" if comic_id == "7002" else "html")


def page_address(comic_id, k):
    return f"http://{MAIN}/comic/{comic_id}/{page_name(comic_id, k)}"


def resolve(link):
    """The relay's answer to "?fixurl=LINK": the chapter page a "/go.asp?c=<id><kk>" link stands
    for, "" for any other link."""
    found = re.fullmatch(r"/go\.asp\?c=(\d{4})(\d{2})", link)
    if not found or found.group(1) not in COMICS:
        return ""
    return page_address(found.group(1), int(found.group(2)))


@site.route(r"/comic/(\d+)/?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    out = ["<html><head><meta charset='utf-8'><title>manhua11</title></head><body>"]
    if comic.title:
        out.append(f"<div class='info'><h1 class='title'>&diams;{comic.title}&#9830;</h1>\n"
                   f"<p class='state'>状态：{comic.state}</p>\n<p class='date'>更新：{comic.date}</p></div>")
    out.append("<ul class='chapters'>")
    for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))):  # newest first
        if comic_id == "7002":
            link = f"href='#' onclick='return fix(\"/go.asp?c={comic_id}{k:02d}\")'"
        else:
            link = f"href='{page_address(comic_id, k)}'"
        out.append(f"<li><a class='ch' {link}><span>{name}</span></a></li>")
    out.append("</ul></body></html>")
    return Response(body="\n".join(out), charset="utf-8")


@site.route(r"/comic/(\d{4})/(\d{4})(\d{2})\.html?")
def chapter(req, comic_id, again, k):
    comic, k = COMICS.get(comic_id), int(k)
    if comic is None or again != comic_id or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    own = page_name(comic_id, k).split(".")[0] + OWN_NAME[k % 4]
    endings = [".html", ".HTML", ".htm"]
    options = "\n".join(f'<option value="{n:02d}{endings[n % 3]}">第{n}页</option>'
                        for n in range(1, pages(k) + 1))
    body = ('<html><head><meta charset="utf-8">'
            f'<title>{comic.chapter_names()[k - 1]}</title>\n<link rel="image_src" href="{own}">\n'
            f'<script type="text/javascript">var imgpath = "http://{PICTURES}/pics/{comic_id}/{k:02d}/"; '
            f'var imgext = "{EXTENSIONS.get(comic_id, "jpg")}";</script></head><body>\n'
            f'<select id="page">\n{options}\n</select>\n'
            f'<a href="/comic/{comic_id}/{page_name(comic_id, k + 1)}">下一话</a></body></html>')
    return Response(body=body, charset="utf-8")


@pictures.route(r"/pics/(\d+)/(\d+)/(\d+)\.(jpg|png)")
def picture_file(req, comic_id, k, n, ext):
    return picture(f"{req.host}/pics/{comic_id}/{k}/{n}.{ext}")
