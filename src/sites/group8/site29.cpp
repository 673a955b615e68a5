// SPDX-License-Identifier: GPL-3.0-or-later
// Site 29: a comic's chapters are folders below its index page (or whole addresses), listed
// oldest first; a chapter's "index.js" names its picture count and data folder, whose pictures
// are numbered 1.jpg, 2.jpg ...
#include "sites/group8/group8.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/replace.h"

using namespace frame;

namespace {

const std::string kData = std::string("http://") + hosts::Site29Main + "/comicdata/";

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    ReadHeader(ctx, "site29.header", page, {.state = 0, .date = 2});

    ReplaceAll(page, "'", "\"");
    // A folder is made whole here, so collecting its links later needs nothing of this analysis
    // (the address box may hold another address by then).
    ListChapters(ctx, "site29.chapter", page,
                 [&](const std::string& folder) { return folder.starts_with("http://") ? folder : address + folder; });
    ReverseLists(state);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string script;
    if (!FetchRetrying(ctx, chapterAddress + "index.js", script, {.connection = Connection::Kept}))
        return;
    Matcher& matcher = state.SharedMatcher;
    if (!MatchOnce(ctx, "site29.pictures", script))
        return;
    const int count = PictureCount(matcher.match(1));
    const std::string folder = matcher.match(2);
    for (int k = 1; k <= count; ++k)
        state.PageLinks.push_back(kData + folder + "/" + std::to_string(k) + ".jpg");
}

} // namespace

SiteRow Site29Row()
{
    return {.code = 29, .example = "http://www.comic29.test/comic/4417/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = [](SiteSetup& setup) { EnsureTrailingSlash(setup.address); }};
}
