// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the sites that are recognised but have no scrapers: an address and nothing more.
#include "sites/unbuilt.h"

const std::vector<SiteRow>& UnbuiltSites()
{
    static const std::vector<SiteRow> rows = {
        {.code = 0, .example = "http://special.dongman0.test/specialdispatch.do?specialid=12"},
        {.code = 1, .example = "http://comic.kandian1.test/caricature/4411/"},
        {.code = 2, .example = "http://soft.xiazai2.test/softview/77.html"},
        {.code = 7, .example = "http://www.list7.test/list/12.html"},
    };
    return rows;
}
