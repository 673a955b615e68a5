// SPDX-License-Identifier: GPL-3.0-or-later
// Site 15: "/book/" pages on two hosts; a chapter page names a link prefix, in which "weburl"
// stands for the page's own host, and the picture names.
#include "sites/group4/group4.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

// The host of an address: what follows "http://" up to the first "/".
std::string HostOf(const std::string& address)
{
    std::string host = address;
    ReplaceAll(host, "http://", "");
    const size_t slash = GbkFind(host, "/");
    if (slash != kGbkNotFound)
        host.resize(slash);
    return host;
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    SharedState& state = ctx.state();
    if (MatchOnce(ctx, "site15.header", page)) {
        const Matcher& found = state.SharedMatcher;
        std::string title = found.match(1);
        ReplaceAll(title, "&nbsp;", "");
        InfoFields(ctx, title, found.match(3), found.match(2));
    }
    // The page lists the chapters oldest first; they are shown newest first.
    LoadPattern(ctx, "site15.chapter", page);
    MatchLoop(state.SharedMatcher, [&](Matcher& m) {
        state.ChapterUrls.push_back(address + Trim(m.match(1)));
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
    ReverseLists(state, Trim, Trim);
}

// The prefix as the page's script writes it: quoted pieces joined by "+".
std::string CleanPrefix(std::string prefix, const std::string& chapterAddress)
{
    ReplaceAll(prefix, " ", "");
    ReplaceAll(prefix, "\"", "");
    ReplaceAll(prefix, "'", "");
    ReplaceAll(prefix, "+", "/");
    ReplaceAllIgnoringCase(prefix, "weburl", "http://" + HostOf(chapterAddress));
    return prefix;
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();

    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page))
        return;
    std::string prefix;
    if (MatchOnce(ctx, "site15.prefix", page))
        prefix = CleanPrefix(Trim(matcher.match(1)), chapterAddress);
    LoadPattern(ctx, "site15.picture", page);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(prefix + Trim(m.match(1))); });
}

void Setup(SiteSetup& setup)
{
    ReplaceAll(setup.address, "index.htm", "");
    EnsureTrailingSlash(setup.address);
}

} // namespace

SiteRow Site15Row()
{
    return {.code = 15, .example = "http://www.comic15a.test/book/2314/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = Setup};
}
