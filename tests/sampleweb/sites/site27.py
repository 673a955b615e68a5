# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 27 (www. and www2.comic27.test; pictures on img. and img2.comic27.test), pages in GBK
quoted with "'".

/comic/<id>/                  index, chapters oldest first: comic 2204 in "vol" links (pattern A),
                              comic 2205 in an older table (pattern B); a chapter's folder is
                              linked relatively ("3/") or absolutely on www2 ("http://www2.../4/")
/comic/<id>/<folder>/index.js the chapter's script file, on both hosts: "var total = N; var path =
                              'FOLDER'; var width = W;" and two Set-Cookie lines,
                              "pic27=<id>_<k>; path=/" and a bare "seen27=1"
img.comic27.test/pics/<id>/<k>/<n>.jpg   the pictures of relative folders (the relay's server
                              is "http://img.comic27.test/", relay_prefix)
img2.comic27.test/<id>/<k>/<n>.jpg       the pictures of absolute folders

Comic 2204 (12 chapters, width 2: 001.jpg ...): chapter 1 has 100 pictures, chapter 5 an absolute
picture folder, chapter 6's script sets no cookie (its pictures want none); every fourth chapter
folder is absolute. Comic 2205 (traditional names, width 0: 1.jpg ...) names its folders in GBK
with a space ("01 淺草"), which the client sends percent-encoded.
A test may set every script's width ("site27.width").
Every other picture answers 403 unless the request's Cookie names its own chapter.
Faults on any path, the relay's "/site27?file=getstate" included: see pagefaults.py.
"""

import re
import urllib.parse

from sites import Response, lock, state
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site27Main"]
SECOND = HOSTS["Site27Second"]
PICTURES = HOSTS["Site27Picture"]
PICTURES2 = HOSTS["Site27Picture2"]

COMICS = {
    "2204": Comic(27, "2204", "青空之翼", "连载中", "2024-03-09", [f"第{k}话" for k in range(1, 13)],
                  pages=lambda k: 100 if k == 1 else 3 + k % 3),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "2205": Comic(27, "2205", "東京億瑋", "完結", "2022-12-30", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                  pages=lambda k: 2 + k),
}
WIDTHS = {"2204": 2, "2205": 0}

site = FaultySite(MAIN, SECOND)
pictures = FaultySite(PICTURES, PICTURES2)


def relay_prefix():
    """The relay's answer to "?file=getstate": the picture server."""
    return f"http://{PICTURES}/"


def folder_name(comic, k):
    return f"{k:02d} {comic.names[k - 1].split()[-1]}" if comic.key == "2205" else str(k)


def _entry(comic, k, name):
    if comic.key == "2205":
        return f"<tr><td class='ch'><a title='{name}' href='{folder_name(comic, k)}/'>{name}</a></td></tr>\n"
    folder = f"http://{SECOND}/comic/{comic.key}/{k}" if k % 4 == 0 else str(k)
    return f"<li class='vol'><a href='{folder}/' target='_blank'>{name}</a></li>\n"


@site.route(r"/comic/(\d+)/")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    entries = "".join(_entry(comic, k, name) for k, name in names)
    listing = f"<table>\n{entries}</table>" if comic.key == "2205" else f"<ul>\n{entries}</ul>"
    page = ("<html><head><meta charset='gbk'><title>comic27</title></head><body>\n"
            f"<div class='intro'><h1> {comic.title} </h1>\n<em>状态：{comic.state}</em> <em>更新：{comic.date}</em></div>\n"
            f"{listing}</body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/comic/(\d+)/([^/]+)/index\.js")
def script(req, comic_id, folder):
    comic = COMICS.get(comic_id)
    folder = urllib.parse.unquote_to_bytes(folder).decode("gbk", "replace")
    names = comic.chapter_names() if comic else []
    k = next((k for k in range(1, len(names) + 1) if folder_name(comic, k) == folder), 0)
    if not k or (req.host == SECOND) != (comic.key == "2204" and k % 4 == 0):
        return Response(404, "<h1>404</h1>")
    path = f"http://{PICTURES2}/{comic.key}/{k}/" if (comic.key, k) == ("2204", 5) else f"pics/{comic.key}/{k}/"
    with lock:
        width = state.get("site27.width", str(WIDTHS[comic.key]))   # set by a test through /set
    body = f"var total = {comic.pages(k)};\nvar path = '{path}';\nvar width = {width};\n"
    cookies = [] if (comic.key, k) == ("2204", 6) else [
        ("Set-Cookie", f"pic27={comic.key}_{k}; path=/"), ("Set-Cookie", "seen27=1")]
    return Response(body=body, content_type="application/javascript", charset="gbk", headers=cookies)


def _picture(req, comic_id, k):
    if (comic_id, k) != ("2204", "6") and not re.search(rf"\bpic27={comic_id}_{k}\b", req.headers.get("Cookie", "")):
        return Response(403, "<h1>403 Forbidden</h1>")
    return picture(f"{req.host}{req.path}")


@pictures.route(r"/pics/(\d+)/(\d+)/\d+\.jpg")
def relative_picture(req, comic_id, k):
    return _picture(req, comic_id, k)


@pictures.route(r"/(\d+)/(\d+)/\d+\.jpg")
def absolute_picture(req, comic_id, k):
    return _picture(req, comic_id, k)
