# SPDX-License-Identifier: GPL-3.0-or-later
"""Hosts for the update-check benchmark: bench1.comic6.test to bench10.comic6.test (site 6 by its
domain) serve site 6's index page for any comic number, a comic of five chapters "Chapter 1" to
"Chapter 5" titled "Bench <n>". Their answers are slowed with /set?slow.<host>=<ms> like any host's.
"""

from sites import Response, Site
from sites.group1data import HOSTS, Comic
from sites.site6 import index_page

BENCH_HOSTS = [f"bench{i}.{HOSTS['Site6Domain']}" for i in range(1, 11)]

bench = Site(*BENCH_HOSTS)


@bench.route(r"/comic/(\d+)/?")
def index(req, comic_id):
    number = int(comic_id)
    comic = Comic(6, comic_id, f"Bench {number}", "连载中", "2024-02-02", [f"Chapter {k}" for k in range(1, 6)])
    return Response(body=index_page(number, comic), charset="gbk")
