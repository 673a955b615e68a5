# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 10 (www.comic10.test and mirror.comic10b.test; chapters on ctc/cnc.comic10.test; pictures
on img-ctc/img-cnc.comic10.test), pages in GBK.

/comiclist/312/             index on www.comic10.test (and comic10.test), 10 chapters oldest first
/comiclist/313/             index on mirror.comic10b.test, traditional title and names
<line host>/comic/<id>/<kk>/<i>.htm
                            page i (from 1) of a chapter: "var count='NN';" (two digits) and
                            "<div id='pic'>PATH</div>" with apostrophes; 404 outside the chapter.
                            State site10.arrow=1 ends every path with a ">";
                            state site10.badcount=1 writes "var count='??';".
img-<line>.comic10.test/pics/<id>/<kk>/<nn>.jpg   the pictures
The relay (relay.py) answers "?file=ctc"/"?file=cnc" with relay_prefix(); state site10.relay=empty
makes that answer an empty body.
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, picture

LINES = {"ctc": HOSTS["Site10PictureTelecom"], "cnc": HOSTS["Site10PictureNetcom"]}

COMICS = {
    "312": Comic(10, "312", "铁拳少年", "连载中", "2024-05-20", [f"第{k}回" for k in range(1, 11)],
                 pages=lambda k: 4 + k % 3),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "313": Comic(10, "313", "東京億萬", "連載中", "2024-06-06", ["第1話 淺草", "第2話 塡瑋", "第3話 東京"],
                 pages=lambda k: 4),
}
HOME = {"312": (HOSTS["Site10Domain"], "www." + HOSTS["Site10Domain"]), "313": (HOSTS["Site10Second"],)}

site = Site("www." + HOSTS["Site10Domain"], HOSTS["Site10Domain"], HOSTS["Site10Second"])
chapters = Site(HOSTS["Site10Telecom"], HOSTS["Site10Netcom"])
pictures = Site(*LINES.values())


@site.route(r"/comiclist/(\d+)/?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None or req.host not in HOME[comic_id]:
        return Response(404, "<h1>404</h1>")
    entries = "\n".join(f'<li><a href="/comic/{comic_id}/{k:02d}/" target="_blank">{name}</a></li>'
                        for k, name in enumerate(comic.chapter_names(), start=1))
    page = ('<html><head><meta charset="gbk"><title>comic10</title></head><body>\n'
            f'<div class="title"><h1>{comic.title}</h1></div>\n'
            f"<p>状态：{comic.state}</p><p>更新：{comic.date}</p>\n"
            f'<ul class="list">\n{entries}\n</ul></body></html>')
    return Response(body=page, charset="gbk")


@chapters.route(r"/comic/(\d+)/(\d+)/(\d+)\.htm")
def chapter_page(req, comic_id, k, i):
    comic = COMICS.get(comic_id)
    k, i = int(k), int(i)
    if comic is None or not 1 <= k <= len(comic.chapter_names()) or not 1 <= i <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    with lock:
        arrow = ">" if state.get("site10.arrow") == "1" else ""
        count = "??" if state.get("site10.badcount") == "1" else f"{comic.pages(k):02d}"
    page = (f"<html><head><meta charset='gbk'><title>{comic.title}</title>\n"
            f"<script>var count='{count}';</script></head><body>\n"
            f"<div id='pic'>{comic_id}/{k:02d}/{i:02d}.jpg{arrow}</div>\n"
            f"<p><a href='{i + 1}.htm'>下一页</a></p></body></html>")
    return Response(body=page, charset="gbk")


@pictures.route(r"/pics/(\d+/\d+/\d+\.jpg)")
def picture_file(req, path):
    return picture(f"{req.host}/{path}")


def relay_prefix(line):
    """The relay's answer for a line: the whole body is the picture-server prefix."""
    with lock:
        empty = state.get("site10.relay") == "empty"
    if empty:
        return Response(body=b"", content_type="text/plain")
    return Response(body=f"http://{LINES.get(line, LINES['ctc'])}/pics/", content_type="text/plain")
