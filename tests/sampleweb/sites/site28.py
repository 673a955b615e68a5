# SPDX-License-Identifier: GPL-3.0-or-later
"""Site 28 (www.comic28.test; pictures on img.comic28.test), a picture gallery, pages in GBK.

/manhua/<id>.html                   a gallery: its name, then one thumbnail a picture,
                                    "<id>/<nn>_thumb.jpg" on the picture host
img.comic28.test/<id>/<nn>.jpg      the pictures: 403 unless the Referer is the gallery's page
img.comic28.test/<id>/<nn>_thumb.jpg  thumbnails, small

gallery 871: 12 pictures; gallery 872: a traditional name, 6 pictures.
Faults on any path: see pagefaults.py (fault.<host><path>=...).
"""

from sites import Response
from sites.group1data import HOSTS, picture
from sites.pagefaults import FaultySite

MAIN = HOSTS["Site28Main"]
PICTURES = HOSTS["Site28Picture"]

# id: (name, pictures); traditional characters whose second GBK byte is "\\" (淺, 塡) or "|" (東, 億, 瑋).
GALLERIES = {"871": ("春日 花园", 12), "872": ("東京 淺草億瑋塡", 6)}

site = FaultySite(MAIN)
pictures = FaultySite(PICTURES)


@site.route(r"/manhua/(\d+)\.html")
def gallery(req, gallery_id):
    if gallery_id not in GALLERIES:
        return Response(404, "<h1>404</h1>")
    name, count = GALLERIES[gallery_id]
    thumbnails = "".join(f'<li class="pic"><img src="http://{PICTURES}/{gallery_id}/{n:02d}_thumb.jpg" alt="{n}"></li>\n'
                         for n in range(1, count + 1))
    page = ('<html><head><meta charset="gbk"><title>comic28</title></head><body>\n'
            f'<div class="album"><h2> {name} </h2><span>共{count}张</span></div>\n<ul>\n{thumbnails}</ul></body></html>')
    return Response(body=page, charset="gbk")


@pictures.route(r"/(\d+)/(\d+)(_thumb)?\.jpg")
def picture_file(req, gallery_id, n, thumb):
    if thumb:
        return Response(body=b"\xff\xd8\xff\xe0thumbnail", content_type="image/jpeg")
    if req.headers.get("Referer", "") != f"http://{MAIN}/manhua/{gallery_id}.html":
        return Response(403, "<h1>403 Forbidden</h1>")
    return picture(f"{req.host}{req.path}")
