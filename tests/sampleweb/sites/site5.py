# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 5 (www.manhua5.test; pages on <line>.read.manhua5.test; pictures on img-<line>.manhua5.test).

/comic/<id>/                 index, GBK ("<b>" inside the title); comic 1206's index has no title,
                             so the program reads it from the first listed chapter's first page
/xml/comicVol/<id>.xml       the volumes, oldest first, UTF-8
<line>.read.manhua5.test/comicdir/<id>/<vol>/<n>.htm
                             odd page n: a %u-escaped field list naming pictures n and n+1 and the
                             picture count. Page 3 of every comic-1205 volume is first served short
                             (under 200 bytes), then right. State site5.layout = default | alt
                             picks the field order and separator; the relay's "getstate" answer
                             (relay.py, state site5.state = default | alt | none) describes them.
                             State site5.down = 1: every page answers 503 after 30 ms.
comic 1207 has traditional names; its pictures are named 東<nnn>.jpg and 億淺<nnn>.jpg
img-<line>.manhua5.test/<id>/<vol>/<nnn>.jpg  the pictures
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, Comic, first_time, percent_u, picture

MAIN = HOSTS["Site5Main"]
READER = HOSTS["Site5Reader"]
LINES = {HOSTS["Site5PrefixTelecom"]: HOSTS["Site5PictureTelecom"],
         HOSTS["Site5PrefixNetcom"]: HOSTS["Site5PictureNetcom"]}

COMICS = {
    "1205": Comic(5, "1205", "远洋航海记", "", "2024-03-08",
                  [f"第{k}卷" for k in range(1, 11)], pages=lambda k: 4 + k % 2),
    "1206": Comic(5, "1206", "山海奇谈", "", "2021-07-15", ["上卷", "中卷", "下卷"], pages=lambda k: 3),
    # Traditional title, volumes and picture names whose second byte in GBK is "|" (東, 億), the
    # separator of the pages' field list, or "\\" (淺).
    "1207": Comic(5, "1207", "東京淺草", "", "2024-06-04", ["第1卷 東京", "第2卷 淺草"], pages=lambda k: 4),
}

site = Site(MAIN)
readers = Site(*[f"{prefix}.{READER}" for prefix in LINES])
pictures = Site(*LINES.values())

# Field order per layout: (separator, [names in order]).
LAYOUTS = {
    "default": ("|", ["pic", "path", "page", "count", "first", "second"]),
    "alt": (",", ["v2", "count", "first", "second", "path", "end"]),
}


def volume(k):
    return f"vol{k:02d}"


def layout():
    with lock:
        return state.get("site5.layout", "default")


@site.route(r"/comic/(\d+)/?(?:index\.html?)?")
def index(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    title = "" if comic_id == "1206" else f'<h1 class="name"><b>{comic.title[:2]}</b>{comic.title[2:]}</h1>\n'
    page = ('<html><head><meta charset="gbk"><title>manhua5</title></head><body>\n<div class="info">\n'
            + title + f"<p>最后更新：<b>{comic.date}</b></p>\n"
            '<p><a href="/xml/comicVol/9999.xml">相关漫画</a></p></div></body></html>')
    return Response(body=page, charset="gbk")


@site.route(r"/xml/comicVol/(\d+)\.xml")
def volumes(req, comic_id):
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    entries = "".join(f'<vol dir="{volume(k)}" name=" {name} "/>\n'
                      for k, name in enumerate(comic.chapter_names(), start=1))
    xml = f'<?xml version="1.0" encoding="utf-8"?>\n<comic id="{comic_id}">\n{entries}</comic>\n'
    return Response(body=xml, content_type="text/xml", charset="utf-8")


def fields(comic, k, n, line):
    count = comic.pages(k)
    second = f"{n + 1:03d}.jpg" if n + 1 <= count else ""
    if comic.key == "1206":
        # Absolute paths; the last odd page names its picture twice.
        path = f"http://{LINES[line]}/{comic.key}/{volume(k)}/"
        second = second or f"{n:03d}.jpg"
    else:
        path = f"{comic.key}/{volume(k)}/"
    if comic.key == "1207":
        return {"pic": "pic", "v2": "v2", "end": "end", "path": path, "page": str(n), "count": str(count),
                "first": f"東{n:03d}.jpg", "second": f"億淺{n + 1:03d}.jpg" if second else ""}
    return {"pic": "pic", "v2": "v2", "end": "end", "path": path, "page": str(n), "count": str(count),
            "first": f"{n:03d}.jpg", "second": second}


@readers.route(r"/comicdir/(\d+)/vol(\d+)/+(\d+)\.htm")
def page(req, comic_id, k, n):
    comic, k, n = COMICS.get(comic_id), int(k), int(n)
    line = req.host.split(".")[0]
    with lock:
        down = state.get("site5.down") == "1"
    if down:
        return Response(503, "<h1>503</h1>", delay_ms=30)
    if comic is None or not 1 <= k <= len(comic.chapter_names()) or not 1 <= n <= comic.pages(k):
        return Response(404, "<h1>404</h1>")
    separator, order = LAYOUTS.get(layout(), LAYOUTS["default"])
    values = fields(comic, k, n, line)
    if comic_id == "1205" and n == 3 and first_time(f"site5 {req.host} {req.path}"):
        # A "busy" answer: well-formed, but only its short length tells it from a real page.
        values.update(path="x/", first="w.gif", second="")
        packed = percent_u(separator.join(values[name] for name in order))
        return Response(body=f'<p>var packed = "{packed}";</p>', charset="gbk")
    packed = percent_u(separator.join(values[name] for name in order))
    body = ('<html><head><meta charset="gbk"><title>read</title></head><body>\n'
            f'<h1 class="name">{comic.title}</h1>\n'
            f'<script type="text/javascript">var packed = "{packed}";</script>\n'
            f'<p>第{n}页</p></body></html>')
    return Response(body=body, charset="gbk")


@pictures.route(r"/(\d+/vol\d+/[^/]+\.jpg)")
def picture_file(req, path):
    return picture(f"{req.host}/{path}")


def relay_server(line):
    """The relay's "getfilectc"/"getfilecnc" answer for the telecom or netcom line."""
    prefix = HOSTS["Site5PrefixTelecom"] if line == "ctc" else HOSTS["Site5PrefixNetcom"]
    return (f'<server id="1" line="{line}" port="80"><picture>{LINES[prefix]}</picture>'
            f"<prefix>{prefix}</prefix></server>\n")


def relay_state():
    """The relay's "getstate" answer: how to read the field list of the pages."""
    with lock:
        wanted = state.get("site5.state", "default")
    if wanted == "none":
        return "<state/>\n"
    separator, order = LAYOUTS.get(wanted, LAYOUTS["default"])
    number = {name: order.index(name) + 1 for name in order}
    return (f'<state sep="{separator}" path="{number["path"]}" first="{number["first"]}" '
            f'second="{number["second"]}" count="{number["count"]}" ver="3"/>\n')
