// SPDX-License-Identifier: GPL-3.0-or-later
// Site 16: "/comic/" pages whose picture addresses are computed: the relay gives the server list
// and each chapter's numbering parameters, the chapter page the numbering type.
#include "sites/group4/group4.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/pictureurl.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site16Main;

// The index page without spaces, quotes and backslashes, its "./" dropped and no "//" left, so
// one pattern reads it however the page was quoted ("http://" reads "http:/").
void CleanIndex(std::string& page)
{
    ReplaceAll(page, " ", "");
    ReplaceAll(page, "'", "\"");
    ReplaceAll(page, "\"", "");
    ReplaceAll(page, "\\", "");
    ReplaceAll(page, "./", "");
    for (int pass = 0; pass < 5; ++pass) {
        ReplaceAll(page, "//", "/");
    }
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    CaseInsensitiveMatching(ctx, true);

    // Without the server list no picture address can be made: the index is not asked for.
    if (!FetchOnce(ctx, hosts::Relay16Servers, state.PictureServerText))
        return;
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    CleanIndex(page);
    std::string comicKey = address;
    ReplaceAllIgnoringCase(comicKey, kMain + "/comic/", "");

    ReadHeader(ctx, "site16.header", page);
    // Pattern A reads chapters linked relatively; B those linked under the comic's own key.
    if (!MatchOnce(ctx, "site16.chapterA", page))
        LoadPatternAround(ctx, "site16.chapterB.before", comicKey, "site16.chapterB.after", page);
    else
        matcher.setInput(page);
    MatchLoop(matcher, [&](Matcher& m) {
        state.ChapterUrls.push_back(address + Trim(m.match(1)) + "/");
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
    CaseInsensitiveMatching(ctx, false);
}

// The numbering parameters of one chapter.
struct Numbering {
    int count = 1;
    std::string base;
    int width = 1;
    int server = 0;
    int multiplier = 0;
    int type = 1;
};

// Types above 10 read their factor from the site's script; a failed request leaves it 0.
int Multiplier(ScraperContext& ctx, int type)
{
    HttpClient& client = ctx.pageClient();
    std::string script;
    const bool answered = FetchOnce(ctx, kMain + "/js/vol" + std::to_string(type) + ".js", script);
    if (client.connected())
        client.disconnect();
    if (!answered || !MatchOnce(ctx, "site16.multiplier", script))
        return 0;
    return GroupNumber(ctx.state().SharedMatcher.match(1));
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    CaseInsensitiveMatching(ctx, true);
    FollowRedirects(ctx.pageClient(), true);
    state.PageLinks.clear();
    Numbering n;

    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page))
        return;
    if (MatchOnce(ctx, "site16.type", page))
        n.type = GroupNumber(matcher.match(1));
    std::string answer;
    if (!FetchRetrying(ctx, std::string(hosts::Relay16) + "?" + chapterAddress + "index.js", answer))
        return;
    if (MatchOnce(ctx, "site16.parameters", answer)) {
        n.count = PictureCount(matcher.match(1));
        n.base = Trim(matcher.match(2));
        n.width = GroupNumber(matcher.match(3));
        if (matcher.subExprMatchCount() >= 5)
            n.server = GroupNumber(matcher.match(5));
    }
    if (n.type > 10)
        n.multiplier = Multiplier(ctx, n.type);
    for (int i = 1; i <= n.count; ++i) {
        state.PageLinks.push_back(
            NumberedPictureUrl(state.PictureServerText, n.width, i, n.base, n.server, n.multiplier, n.type));
    }
    CaseInsensitiveMatching(ctx, false);
    FollowRedirects(ctx.pageClient(), false);
}

} // namespace

SiteRow Site16Row()
{
    return {.code = 16, .example = "http://www.comic16.test/comic/3310/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = [](SiteSetup& setup) { EnsureTrailingSlash(setup.address); }};
}
