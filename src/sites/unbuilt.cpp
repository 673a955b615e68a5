// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the sites still without scrapers. A site group that gets built takes its rows
// from here into its own module.
#include "sites/unbuilt.h"

#include "analysis/frame.h"

namespace {

void TrailingSlash(SiteSetup& setup)
{
    frame::EnsureTrailingSlash(setup.address);
}

} // namespace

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
