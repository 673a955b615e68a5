# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 21 (www.comic21.test and comic21.test; pictures also on pic.comic21.test), a picture
gallery, pages in GBK.

/ecms/pic/<id>.html, /ecms/dmzb/<id>.html   a gallery's first page: its name and date ("&nbsp;" in
                                            either letter case inside), one thumbnail, "共N页"
/ecms/<kind>/<id>_<n>.html                  page n (2 .. N); 404 past N
                                            Every page sets two cookies: "ecmspic=<id>p<n>; path=/"
                                            and a bare "hits=<n>".
gallery 1191 (pic)   7 pages; thumbnails linked relatively as uploads/smallimages/1191/<nn>.jpg
gallery 2207 (dmzb)  traditional name; 3 pages; thumbnails linked absolutely on pic.comic21.test
                     as /dmzb/small2207/<nn>.jpg
gallery 1192 (pic)   a page without the gallery's name
State site21.missing=<n>: page n of every gallery answers 404.
Pictures (thumbnails without "small") answer 403 unless the request's Cookie names the gallery
("ecmspic=<id>p"); thumbnails are small.
"""

import re

from sites import Response, Site, lock, state
from sites.group1data import HOSTS, picture

DOMAIN = HOSTS["Site21Domain"]
MAIN = HOSTS["Site21Main"]
PICTURES = HOSTS["Site21Picture"]

# id: (kind, name, date, pages)
GALLERIES = {
    "1191": ("pic", "春日&nbsp;樱花", "2024-05-06&NBSP;10:30", 7),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "2207": ("dmzb", "東京淺草&nbsp;億瑋塡", "2023-12-24", 3),
    "1192": ("pic", "", "2024-01-01", 2),
}

site = Site(MAIN, DOMAIN)
pictures = Site(PICTURES)


def thumbnail(gallery_id, n):
    if gallery_id == "2207":
        return f"http://{PICTURES}/dmzb/small{gallery_id}/{n:02d}.jpg"
    return f"uploads/smallimages/{gallery_id}/{n:02d}.jpg"


@site.route(r"/ecms/(pic|dmzb)/(\d+)(?:_(\d+))?\.html")
def gallery_page(req, kind, gallery_id, n):
    gallery = GALLERIES.get(gallery_id)
    n = int(n or 1)
    with lock:
        missing = state.get("site21.missing", "")
    if gallery is None or gallery[0] != kind or not 1 <= n <= gallery[3] or str(n) == missing:
        return Response(404, "<h1>404</h1>")
    _, name, date, count = gallery
    heading = f'<div class="gallery"><h2>{name}</h2>\n<span class="date">更新时间：{date}</span></div>\n' if name else ""
    following = f"/ecms/{kind}/{gallery_id}_{n + 1}.html" if n < count else "#"
    page = ('<html><head><meta charset="gbk"><title>comic21</title></head><body>\n' + heading
            + f'<div id="picture"><a href="{following}"><img src="{thumbnail(gallery_id, n)}" border="0"></a></div>\n'
            f"<p>第{n}页 共{count}页</p></body></html>")
    cookies = [("Set-Cookie", f"ecmspic={gallery_id}p{n}; path=/"), ("Set-Cookie", f"hits={n}")]
    return Response(body=page, charset="gbk", headers=cookies)


def gallery_picture(req, gallery_id, small):
    if small:
        return Response(body=b"\xff\xd8\xff\xe0thumbnail", content_type="image/jpeg")
    if not re.search(rf"\becmspic={gallery_id}p\d+", req.headers.get("Cookie", "")):
        return Response(403, "<h1>403 Forbidden</h1>")
    return picture(f"{req.host}{req.path}")


@site.route(r"/uploads/(small)?images/(\d+)/\d+\.jpg")
def relative_picture(req, small, gallery_id):
    return gallery_picture(req, gallery_id, small)


@pictures.route(r"/dmzb/(small)?(\d+)/\d+\.jpg")
def absolute_picture(req, small, gallery_id):
    return gallery_picture(req, gallery_id, small)
