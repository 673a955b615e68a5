# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 35 (www.comic35.test; pictures on pic.comic35.test), a picture gallery in GBK, every page
with faults on demand (pagefaults.py).

/book/<id>/                a gallery's first page: the page count, the picture and the gallery's
                           name; /book/<id>/index.html is the same page
/book/<id>/d.shtml         page 1 again
/book/<id>/d_<m>.shtml     page m + 1; 404 past the last page
gallery 7710   12 pages; pictures relative to the picture host's root, on odd pages with a leading
               "/" (/pics/7710/01.jpg), on even pages without (pics/7710/02.jpg)
gallery 7711   traditional name; 3 pages; pictures linked absolutely
pic.comic35.test/pics/<id>/<nn>.jpg   the pictures
"""

from sites import Response, Site
from sites.group1data import HOSTS, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site35Main"]
PICTURES = HOSTS["Site35Picture"]

# id: (name, pages)
GALLERIES = {
    "7710": ("秋日 红叶", 12),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "7711": ("東京淺草 億瑋塡", 3),
}

site = FaultySite(MAIN)
pictures = Site(PICTURES)


def picture_link(gallery_id, n):
    if gallery_id == "7711":
        return f"http://{PICTURES}/pics/{gallery_id}/{n:02d}.jpg"
    return f"{'/' if n % 2 else ''}pics/{gallery_id}/{n:02d}.jpg"


@site.route(r"/book/(\d+)/(?:index\.html|d\.shtml|d_(\d+)\.shtml)?")
def gallery_page(req, gallery_id, m):
    gallery = GALLERIES.get(gallery_id)
    n = int(m) + 1 if m is not None else 1
    if gallery is None or not 1 <= n <= gallery[1]:
        return Response(404, "<h1>404</h1>")
    name, count = gallery
    page = ('<html><head><meta charset="gbk"><title>天极图库</title></head><body>\n'
            f'<div class="nav"><span class="total">共{count}张</span> 第{n}张</div>\n'
            f'<div class="photo"><img id="bigpic" src="{picture_link(gallery_id, n)}" alt=""></div>\n'
            f'<h1 class="title"> {name} </h1></body></html>')
    return Response(body=page, charset="gbk")


@pictures.route(r"/pics/(\d+)/(\d+)\.jpg")
def picture_file(req, gallery_id, n):
    return picture(f"{req.host}{req.path}")
