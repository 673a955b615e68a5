# SPDX-License-Identifier: GPL-3.0-or-later
"""Sites 23 and 24: one site's comic books (www.comic23.test and comic23.test) and picture
collections (on the picture host pic.comic23.test, which also serves every picture), pages in
UTF-8 with tags in upper case and attributes in apostrophes.

/book/<id>                   index (site 23): title, state and date, the chapters newest first
                             with absolute links
/book/<id>/<k>.html          chapter page: a script naming the picture folder ("PicPath") and the
                             picture names ("PicList"); odd chapters name the reduced folder
                             ".../S3/...", even ones ".../s3/...", chapter 3 of comic 4410 no
                             folder at all (its names then carry their path under "/origin/")
comic 4410   12 chapters, the title "漫画星海漫画物语"
comic 4411   traditional names
pic.comic23.test/collections/<folder>/<id>.html   a collection (site 24), answered only in its
                             own image folder ("/2/", "/1/" or "/3/"), 404 in the others: its
                             name, and the same script as a chapter page
collection 5512 (/2/)   ten pictures under ".../collection/S3/5512/"
collection 5513 (/1/)   traditional name, no folder: names "5513/<nn>.jpg" under
                        "/collection/origin/"
collection 5514 (/3/)   three pictures
pic.comic23.test/origin/..., /collection/origin/...   the pictures; under "/s3/" only small
                             reduced ones
Faults on any page: pagefaults.py.
"""

from sites import Response, Site
from sites.group1data import HOSTS, Comic, picture
from sites.pagefaults import page_fault

DOMAIN = HOSTS["Site23Domain"]
MAIN = HOSTS["Site23Main"]
PICTURES = HOSTS["Site23Picture"]

COMICS = {
    "4410": Comic(23, "4410", "漫画星海漫画物语", "连载中", "2024-06-01", [f"第{k}话" for k in range(1, 13)],
                  pages=lambda k: 3 + k % 4),
    # Traditional characters whose second byte in GBK is "\\" (淺, 塡) or "|" (東, 億, 瑋).
    "4411": Comic(23, "4411", "東京淺草漫画", "完結", "2023-07-15", ["第1話 億萬", "第2話 瑋塡"], pages=lambda k: 4 + k),
}
# id: (folder, name, pictures, picture folder or None)
COLLECTIONS = {
    "5512": ("2", "春日 樱花", 10, f"http://{PICTURES}/collection/S3/5512/"),
    "5513": ("1", "東京淺草 億瑋塡", 4, None),
    "5514": ("3", "夏夜 烟火", 3, f"http://{PICTURES}/collection/s3/5514/"),
}

site = Site(MAIN, DOMAIN)
pictures = Site(PICTURES)


def script(folder, names):
    path = f"var PicPath = '{folder}';\n" if folder else ""
    listed = ", ".join(f"'{name}'" for name in names)
    return f"<SCRIPT TYPE='text/javascript'>\n{path}var PicList = new Array({listed});\n</SCRIPT>"


@site.route(r"/book/(\d+)/?")
def index(req, comic_id):
    fault = page_fault(req, f"http://{MAIN}/")
    if fault:
        return fault
    comic = COMICS.get(comic_id)
    if comic is None:
        return Response(404, "<h1>404</h1>")
    entries = "".join(f"<LI><A HREF='http://{MAIN}/book/{comic_id}/{k}.html' TITLE='{name}'> {name} </A></LI>\n"
                      for k, name in reversed(list(enumerate(comic.chapter_names(), start=1))))
    page = ("<HTML><HEAD><META CHARSET='utf-8'><TITLE>comic23</TITLE></HEAD><BODY>\n"
            f"<DIV CLASS='BookInfo'><H1> {comic.title} </H1>\n<P>状态：<SPAN>{comic.state}</SPAN></P>\n"
            f"<P>更新：<SPAN>{comic.date}</SPAN></P></DIV>\n<UL CLASS='chapters'>\n{entries}</UL></BODY></HTML>")
    return Response(body=page, charset="utf-8")


@site.route(r"/book/(\d+)/(\d+)\.html")
def chapter_page(req, comic_id, k):
    fault = page_fault(req)
    if fault:
        return fault
    comic, k = COMICS.get(comic_id), int(k)
    if comic is None or not 1 <= k <= len(comic.chapter_names()):
        return Response(404, "<h1>404</h1>")
    count = comic.pages(k)
    if (comic_id, k) == ("4410", 3):
        folder, names = None, [f"{comic_id}/{k:02d}/{n:03d}.jpg" for n in range(1, count + 1)]
    else:
        reduced = "S3" if k % 2 else "s3"
        folder, names = f"http://{PICTURES}/{reduced}/{comic_id}/{k:02d}/", [f"{n:03d}.jpg" for n in range(1, count + 1)]
    page = (f"<HTML><HEAD><META CHARSET='utf-8'><TITLE>{comic.title}</TITLE></HEAD><BODY>\n"
            f"{script(folder, names)}\n<DIV ID='viewer'></DIV></BODY></HTML>")
    return Response(body=page, charset="utf-8")


@pictures.route(r"/collections/(\d+)/(\d+)\.html")
def collection_page(req, folder, collection_id):
    fault = page_fault(req)
    if fault:
        return fault
    collection = COLLECTIONS.get(collection_id)
    if collection is None or collection[0] != folder:
        return Response(404, "<h1>404</h1>")
    _, name, count, picture_folder = collection
    prefix = "" if picture_folder else f"{collection_id}/"
    names = [f"{prefix}{n:02d}.jpg" for n in range(1, count + 1)]
    page = ("<HTML><HEAD><META CHARSET='utf-8'><TITLE>迅雷图集</TITLE></HEAD><BODY>\n"
            f"<H2 CLASS='title'> {name} </H2>\n{script(picture_folder, names)}\n</BODY></HTML>")
    return Response(body=page, charset="utf-8")


@pictures.route(r"/(?:collection/)?(origin|[sS]3)/.+\.jpg")
def picture_file(req, folder):
    if folder != "origin":
        return Response(body=b"\xff\xd8\xff\xe0reduced", content_type="image/jpeg")
    return picture(f"{req.host}{req.path}")
