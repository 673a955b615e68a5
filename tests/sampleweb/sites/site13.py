# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 13 (www.gallery13.test; pictures on img.gallery13.test), a picture gallery in GBK.

/photo/show.jsp?gid=<id>&pn=<n>&.html
        page n (from 0) of a gallery: the gallery's name and date, its one picture (named with
        "_thumb", which the full-size picture lacks) and the number of pictures; 404 outside the
        gallery. Without "pn" it is page 0.
        State site13.missing=<n>: page n answers 404. State site13.count=<text>: every page gives
        that text as the number of pictures.
img.gallery13.test/pics/<id>/<nnn>.jpg   the pictures (img.gallery13.test serves no pages)
"""

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, picture

MAIN = HOSTS["Site13Main"]
PICTURES = HOSTS["Site13Second"]

# id: (name, date, number of pictures)
GALLERIES = {
    "1442": ("西湖春色", "2024-04-18", 12),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "1443": ("淺草東京億瑋塡", "2023-10-02", 3),
}

site = Site(MAIN)
pictures = Site(PICTURES)


@site.route(r"/photo/show\.jsp")
def gallery_page(req):
    gallery = GALLERIES.get(req.query.get("gid", ""))
    n = req.number("pn", 0)
    with lock:
        missing = state.get("site13.missing")
        count_text = state.get("site13.count")
    if gallery is None or not 0 <= n < gallery[2] or missing == str(n):
        return Response(404, "<h1>404 Not Found</h1>")
    name, date, count = gallery
    gid = req.query["gid"]
    body = (f'<html><head><meta charset="gbk"><title>{name}_太平洋图库</title></head><body>\n'
            f'<div class="gallery"><h1>{name}</h1><span class="date">更新：{date}</span></div>\n'
            f'<div class="photo"><img id="photo" src="http://{PICTURES}/pics/{gid}/{n + 1:03d}_thumb.jpg" '
            f'alt="{name}"></div>\n'
            f'<p class="count">第<em>{n + 1}</em>张 共<em>{count_text or count}</em>张</p></body></html>')
    return Response(body=body, charset="gbk")


@pictures.route(r"/pics/(\d+)/(\d+)\.jpg")
def picture_file(req, gid, n):
    return picture(f"{req.host}/pics/{gid}/{n}.jpg")
