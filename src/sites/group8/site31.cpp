// SPDX-License-Identifier: GPL-3.0-or-later
// Site 31: chapters listed oldest first, beside links that are not chapters; a chapter page
// holds its picture list and names the separator between the names.
#include "sites/group8/group8.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kImages = std::string("http://") + hosts::Site31Picture + "/Images/";

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    ReadHeader(ctx, "site31.header", page);

    ReplaceAll(page, "'", "\"");
    // The site's pages are served under ".cn" whatever its links say.
    ReplaceAll(page, ".com", ".cn");
    LoadPattern(ctx, "site31.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        ctx.processMessages();
        const std::string name = Trim(m.match(2));
        // A name that holds markup is a link around other things, not a chapter.
        const size_t markup = GbkFind(name, "</");
        if (markup != kGbkNotFound && markup > 0)
            return;
        state.ChapterUrls.push_back(Trim(m.match(1)));
        state.ChapterNames.push_back(name);
    });
    ReverseLists(state);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();
    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page, {.connection = Connection::Kept, .doubleQuotes = true}))
        return;
    const std::string separator = MatchOnce(ctx, "site31.separator", page) ? matcher.match(1) : std::string();
    // A separator after the last name too, so that every name ends in one.
    std::string names = MatchOnce(ctx, "site31.list", page) ? matcher.match(1) + separator : page;
    if (!separator.empty())
        ReplaceAll(names, separator, "$");
    LoadPattern(ctx, "site31.name", names);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(kImages + m.match(1)); });
}

} // namespace

SiteRow Site31Row()
{
    return {.code = 31, .example = "http://www.comic31.test/comic/3128/", .list = ListScraper, .chapter = ChapterScraper};
}
