// SPDX-License-Identifier: GPL-3.0-or-later
// Site 18: chapters listed with their addresses; a chapter's pages are its address followed
// directly by the page number and ".htm".
#include "sites/group5/group5.h"

#include "analysis/frame.h"
#include "sites/group5/numbered.h"
#include "text/trim.h"

using namespace frame;

namespace {

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    numbered::ReadIndex(ctx, page, "site18.header", "site18.chapter", [](const std::string& url) { return url; });
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    WalkPlan plan;
    plan.preset = 99;
    // No separator: an address ending in "-" has pages "-1.htm", "-2.htm" ...
    plan.address = [&](int i) { return chapterAddress + std::to_string(i) + ".htm"; };
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        return numbered::ReadPage(ctx, body, "site18.page",
                                  [&](const std::string& link) { ctx.state().PageLinks.push_back(Trim(link)); });
    });
}

} // namespace

SiteRow Site18Row()
{
    return {.code = 18, .example = "http://www.comic18.test/comiclist/612/", .list = ListScraper,
            .chapter = ChapterScraper};
}
