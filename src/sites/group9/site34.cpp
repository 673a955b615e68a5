// SPDX-License-Identifier: GPL-3.0-or-later
// Site 34: chapters are viewer pages that hide their picture prefix and names in a Base64 block.
#include "sites/group9/group9.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/base64.h"
#include "text/replace.h"

using namespace frame;

namespace {

const std::string kViewer = std::string("http://") + hosts::Site34Main + "/comic/viewer.aspx?ID=";

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    CaseInsensitiveMatching(ctx, true);
    ReadHeader(ctx, "site34.header", page, {.state = 0, .date = 2});

    ReplaceAll(page, "'", "\"");
    ListChapters(ctx, "site34.chapter", page, [](const std::string& id) { return kViewer + id; });
    // The page lists the oldest chapter first.
    ReverseLists(ctx.state());
    CaseInsensitiveMatching(ctx, false);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();
    CaseInsensitiveMatching(ctx, true);

    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page, {.connection = Connection::Kept}))
        return;
    // Pages without the block show the same lines in the clear.
    if (MatchOnce(ctx, "site34.block", page))
        page = Base64ToText(matcher.match(1));
    const std::string prefix = MatchOnce(ctx, "site34.prefix", page) ? matcher.match(1) : "";
    // The last name lacks the "|" that ends every other.
    const std::string list = MatchOnce(ctx, "site34.list", page) ? matcher.match(1) + "|" : "";

    LoadPattern(ctx, "site34.name", list);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(prefix + m.match(1)); });
    ctx.pageClient().clearCustomHeaders();
    CaseInsensitiveMatching(ctx, false);
}

} // namespace

SiteRow Site34Row()
{
    return {.code = 34, .example = "http://www.comic34.test/manhua/442/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = [](SiteSetup& setup) { EnsureTrailingSlash(setup.address); }};
}
