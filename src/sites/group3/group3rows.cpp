// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 11 to 14: their scrapers, site 12's address set-up and site 13's gallery title.
#include "sites/group3/group3.h"

#include "analysis/frame.h"

namespace {

void Site12Setup(SiteSetup& setup)
{
    frame::EnsureTrailingSlash(setup.address);
}

} // namespace

const std::vector<SiteRow>& Group3Sites()
{
    static const std::vector<SiteRow> rows = {
        {.code = 11, .example = "http://www.manhua11.test/comic/7001/", .list = Site11ListScraper,
         .chapter = Site11ChapterScraper},
        {.code = 12, .example = "http://www.comic12.test/html/5531/", .list = Site12ListScraper,
         .chapter = Site12ChapterScraper, .setup = Site12Setup},
        {.code = 13, .example = "http://www.gallery13.test/photo/show.jsp?gid=1442", .list = Site13ListScraper,
         .chapter = Site13ChapterScraper, .titleIsCollection = true},
        {.code = 14, .example = "http://comic14.test/comic/9911/", .list = Site14ListScraper,
         .chapter = Site14ChapterScraper},
    };
    return rows;
}
