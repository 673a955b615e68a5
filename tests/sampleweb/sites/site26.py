# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 26 (www.comic26.test; pictures on ctc. and cnc.comic26.test), pages in GBK.

/comic/<id>.html        index, one thing a line, chapters oldest first: a recommended comic's
                        title line and an old date line come before the comic's own; chapter
                        links point at the viewer "/View/<id>/<k>" or "/view/<id>/<k>", the
                        newest chapter's name wrapped in <font>...</FONT>
/js/<id>/<k>.js         the chapter's script file: "var pic_path = '<netcom prefix>';",
                        "var pic_path2 = '<telecom prefix>';" and one scrambled path a line,
                        pics[i] = "..."; (the path shifted up by its position, some characters
                        written literally after a "#")
ctc|cnc.comic26.test/<id>/<k>/<nn>.jpg   the pictures

Comic 3013 (12 chapters): chapter 2's netcom prefix runs on past 99 characters before its
closing quote, chapter 3 has no telecom marker; comic 3014 has traditional names.
Faults on any path: see pagefaults.py (fault.<host><path>=...).
"""

from sites import Response
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site26Main"]
TELECOM, NETCOM = f"http://{HOSTS['Site26Telecom']}", f"http://{HOSTS['Site26Netcom']}"

COMICS = {
    "3013": Comic(26, "3013", "星辰 物语", "连载中", "2024-04-30", [f"第{k}话" for k in range(1, 13)]),
    # Traditional names whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "3014": Comic(26, "3014", "東京億瑋", "完結", "2023-12-08", ["第1話 淺草", "第2話 塡詞", "第3話 東京"],
                  pages=lambda k: 5 + k),
}

site = FaultySite(MAIN)
pictures = FaultySite(HOSTS["Site26Telecom"], HOSTS["Site26Netcom"])


def scrambled(path):
    """The path as the script writes it: each byte raised by its position; every fourth one
    written unshifted after a "#"; a "\\" doubled."""
    out = bytearray()
    for i, byte in enumerate(path.encode("ascii")):
        if i % 4 == 3:
            out += b"#" + bytes([byte])
            continue
        shifted = (byte + i) & 0xFF
        out += b"\\\\" if shifted == 0x5C else bytes([shifted])
    return bytes(out)


def _entry(comic, k, name):
    viewer = "View" if k % 2 else "view"
    if k == len(comic.chapter_names()):
        name = f'<font color="red">{name}</FONT>'
    return f'<li><a href="http://{MAIN}/{viewer}/{comic.key}/{k}" target="_blank">{name}</a></li>\n'


@site.route(r"/comic/(\d+)\.html")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    names = list(enumerate(comic.chapter_names(), start=1))
    page = ('<html><head><meta charset="gbk"><title>comic26</title></head><body>\n'
            '<div class="hot"><span class="name">热门推荐</span> <span class="state">完结</span></div>\n'
            "<p>最近更新：2019-01-01</p>\n"
            f'<div class="info"><span class="name">{comic.title}</span> <span class="state">{comic.state}</span></div>\n'
            f"<p>最近更新：{comic.date} </p>\n<ul>\n"
            + "".join(_entry(comic, k, name) for k, name in names)
            + "</ul></body></html>")
    return Response(body=page, charset="gbk")


@site.route(r"/js/(\d+)/(\d+)\.js")
def script(req, comic_id, k):
    comic, k = COMICS.get(comic_id), int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    netcom = f"{NETCOM}/" + (" " * 100 if (comic.key, k) == ("3013", 2) else "")
    lines = [f"var pic_path = '{netcom}';".encode()]
    if (comic.key, k) != ("3013", 3):
        lines.append(f"var pic_path2 = '{TELECOM}/';".encode())
    lines.append(b"var pics = new Array();")
    for n in range(1, comic.pages(k) + 1):
        lines.append(b'pics[%d] = "' % (n - 1) + scrambled(f"{comic.key}/{k}/{n:02d}.jpg") + b'";')
    return Response(body=b"\n".join(lines) + b"\n", content_type="application/javascript")


@pictures.route(r"/(\d+)/(\d+)/(\d+)\.jpg")
def picture_file(req, comic_id, k, n):
    return picture(f"{req.host}{req.path}")
