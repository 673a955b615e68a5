// SPDX-License-Identifier: GPL-3.0-or-later
// Site 8: an index that is sometimes only a stub, whose chapters the relay then lists behind
// three cookies it hands out; a chapter spread over "?p=" pages and the scripts they name, all
// crawled into one text holding Base64-encoded picture paths.
#include "sites/group2/group2.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/base64.h"
#include "text/gbksearch.h"
#include "text/picturename.h"
#include "text/replace.h"
#include "text/trim.h"

#include <algorithm>

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site8Main;

void RemoveQuotes(std::string& text)
{
    for (const char* quote : {"'", "\""})
        ReplaceAll(text, quote, "");
}

// The chapters of an index-shaped page: the index address + "volume" + key + `ending` each.
void ReadChapters(ScraperContext& ctx, const std::string& address, const std::string& page, const std::string& ending)
{
    SharedState& state = ctx.state();
    LoadPattern(ctx, "site8.chapter", page);
    MatchLoop(state.SharedMatcher, [&](Matcher& m) {
        const std::string chapter = address + "volume" + m.match(1);
        state.ChapterUrls.push_back(chapter + ending);
        state.ChapterNames.push_back(Trim(m.match(2)));
        state.Site8Referer = chapter + ".htm?p=2";
    });
}

void ListThroughRelay(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    HttpClient& client = ctx.pageClient();
    state.ChapterUrls.clear();
    state.ChapterNames.clear();

    const std::string relay = hosts::Relay8;
    std::string jar;
    jar = GatherCookies(ctx, relay + "?c=1", address, jar);
    jar = GatherCookies(ctx, relay + "?c=2", address, jar);
    jar = GatherCookies(ctx, relay + "?c=3", address, jar);
    // The cookies stay on the page client: the chapter pages of the collection want them too.
    client.setCustomHeaders({"Cookie: " + jar});
    client.setReferer(address);

    std::string page;
    if (!FetchOnce(ctx, relay, page))
        return;
    RemoveQuotes(page);
    ReadChapters(ctx, address, page, ".htm?p=2");
}

// Scripts write their texts escaped; the patterns read them plain and without quotes.
void Unescape(std::string& text)
{
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "\\'", "'");
    RemoveQuotes(text);
    ReplaceAll(text, "\\/", "/");
}

// The site's own pages and scripts the gathered text links to; its counters ("js3/") and other
// sites are left alone.
TextList LinkedAddresses(ScraperContext& ctx, const std::string& gathered, const std::string& folder)
{
    TextList found;
    LoadPattern(ctx, "site8.link", gathered);
    MatchLoop(ctx.state().SharedMatcher, [&](Matcher& m) {
        const std::string link = m.match(1);
        if (GbkContains(link, "js3/"))
            return;
        if (GbkContains(link, "http://")) {
            if (GbkContains(link, hosts::Site8Domain))
                found.push_back(link);
        } else if (link.starts_with("/")) {
            found.push_back(kMain + link);
        } else if (!GbkContains(link, "/")) {
            found.push_back(folder + link);
        }
    });
    return found;
}

} // namespace

std::string GatherCookies(ScraperContext& ctx, const std::string& address, const std::string& referer,
                          std::string jar)
{
    HttpClient& client = ctx.pageClient();
    client.setReferer(referer);
    client.clearCustomHeaders();
    if (!jar.empty())
        client.setCustomHeaders({"Cookie: " + jar});
    std::string answer;
    const bool answered = FetchOnce(ctx, address, answer);
    if (client.connected())
        client.disconnect();
    // A failed request hands out no cookies, whatever its error page sets.
    const TextList cookies = answered ? CookieItems(client) : TextList{};
    for (const std::string& cookie : cookies) {
        if (!GbkContains(jar, cookie))
            jar += cookie;
    }
    client.clearCustomHeaders();
    return jar;
}

std::string Site8ChapterText(ScraperContext& ctx, const std::string& chapterAddress)
{
    std::string folder = chapterAddress;
    ReplaceFirst(folder, PictureFileName(chapterAddress), "");

    CrawlPlan plan;
    plan.seeds.push_back(chapterAddress);
    for (int page = 1; page <= 200; ++page)
        plan.seeds.push_back(chapterAddress + "?p=" + std::to_string(page));
    plan.findAddresses = [&](const std::string& gathered) { return LinkedAddresses(ctx, gathered, folder); };
    plan.cleanUp = Unescape;
    return Crawl(ctx, plan);
}

namespace {

void Site8ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    CaseInsensitiveMatching(ctx, true);
    FollowRedirects(ctx.pageClient(), true);

    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    RemoveQuotes(page);
    ReadHeader(ctx, "site8.header", page);
    ReadChapters(ctx, address, page, ".htm");

    // A stub names one chapter without a name.
    if (state.ChapterNames.size() == 1 && state.ChapterNames.front().empty())
        ListThroughRelay(ctx, address);
    // The site lists its chapters newest first.
}

void Site8ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();
    CaseInsensitiveMatching(ctx, true);
    ctx.pageClient().setReferer(state.Site8Referer);
    FollowRedirects(ctx.pageClient(), true);

    const std::string text = Site8ChapterText(ctx, chapterAddress);
    LoadPattern(ctx, "site8.prefix", text);
    const std::string prefix = matcher.exec() ? Base64ToText(Trim(matcher.match(1))) : "";
    LoadPattern(ctx, "site8.picture", text);
    MatchLoop(matcher, [&](Matcher& m) {
        const std::string link = prefix + Base64ChunksToText(Trim(m.match(1)));
        if (std::find(state.PageLinks.begin(), state.PageLinks.end(), link) == state.PageLinks.end())
            state.PageLinks.push_back(link);
    });
}

void Site8Setup(SiteSetup& setup)
{
    EnsureTrailingSlash(setup.address);
}

} // namespace

SiteRow Site8Row()
{
    return {.code = 8, .example = "http://www.comic8.test/html/4501/", .list = Site8ListScraper,
            .chapter = Site8ChapterScraper, .setup = Site8Setup};
}
