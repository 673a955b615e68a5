// SPDX-License-Identifier: GPL-3.0-or-later
// Site 22: the relay names the picture servers and the host of the chapter pages; a chapter's
// pages 1, 3, 5 ... show two pictures each, on the server its number in the address picks.
#include "sites/group6/group6.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "analysis/relayedsites.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

// The two relay answers, asked with the index as Referer and redirects followed; false when
// either request failed.
bool AskRelay(ScraperContext& ctx, const std::string& address, std::string& servers, std::string& host)
{
    HttpClient& client = ctx.pageClient();
    FollowRedirects(client, true);
    client.setReferer(address);
    const bool answered = FetchOnce(ctx, hosts::Relay22, servers) &&
                          FetchOnce(ctx, std::string(hosts::Relay22) + "?server", host);
    client.setReferer("");
    FollowRedirects(client, false);
    return answered;
}

// The chapter address without its quotes, under the host of the chapter pages.
std::string ChapterAddress(const std::string& prefix, const std::string& path)
{
    std::string address = prefix + Trim(path);
    ReplaceAll(address, "'", "");
    ReplaceAll(address, "\"", "");
    return address;
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string page, servers, host;
    if (!FetchOnce(ctx, address, page))
        return;
    ReplaceAll(page, Gbk("在线漫画书"), "");
    ReplaceAll(page, Gbk("在线漫画"), "");
    if (!AskRelay(ctx, address, servers, host))
        return;

    ReplaceAll(servers, "//ServerList", "");
    state.PictureServers.clear();
    LoadPattern(ctx, "site22.server", servers);
    MatchLoop(matcher, [&](Matcher& m) { state.PictureServers.push_back(m.match(1)); });
    if (state.PictureServers.empty())
        return;

    ReplaceAll(host, " ", "");
    if (!MatchOnce(ctx, "site22.host", host) || matcher.match(1).empty())
        return;
    const std::string prefix = matcher.match(1);

    if (MatchOnce(ctx, "site22.title", page)) {
        const bool finished = GbkContains(matcher.match(1), Gbk("完结"));
        InfoFields(ctx, TitleWithoutSuffix(matcher.match(2)), Gbk(finished ? "完结" : "连载"), Gbk("未知"));
    }
    // Chapter paths end in their folder.
    for (const char* page1 : {"1.html", "1.htm", "index.html", "index.htm"})
        ReplaceAllIgnoringCase(page, page1, "");

    // The newer layout lists the oldest chapter first, the older one the newest.
    const bool oldestFirst = MatchOnce(ctx, "site22.chapterA", page);
    if (!oldestFirst)
        LoadPattern(ctx, "site22.chapterB", page);
    std::string previous;
    MatchLoop(matcher, [&](Matcher& m) {
        if (MarkedNotToRead(m.match(0)))
            return;
        const std::string chapter = ChapterAddress(prefix, m.match(1));
        if (chapter == previous)
            return;
        state.ChapterUrls.push_back(chapter);
        // The name stands in whichever of its alternative groups took part.
        state.ChapterNames.push_back(Trim(m.match(m.subExprMatchCount())));
        previous = chapter;
    });
    if (oldestFirst)
        ReverseLists(state, Trim, Trim);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();

    std::string base;
    int server = 0;
    if (MatchOnce(ctx, "site22.address", chapterAddress)) {
        base = matcher.match(1);
        server = GroupNumber(matcher.match(2));
    }
    // A number past the list takes its last server; no analysis left servers: no links.
    const std::string* prefix = server > 0 ? PictureServer(state.PictureServers, server) : nullptr;
    if (!prefix)
        return;

    WalkPlan plan;
    plan.step = 2;
    plan.preset = 99;
    plan.address = [&](int i) { return base + std::to_string(i) + ".htm"; };
    // Past the chapter's last page the site answers 404: there is nothing more to ask for.
    plan.fetch.giveUpStatus = 404;
    plan.givenUpPageEnds = true;
    plan.progress = WalkPlan::Progress::Halves;
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        if (!MatchOnce(ctx, "site22.page", body))
            return PageRead{};
        state.PageLinks.push_back(*prefix + Trim(matcher.match(2)));
        // The site's blank picture fills the second place on the last page of an odd count.
        if (matcher.match(3) != "/s.gif")
            state.PageLinks.push_back(*prefix + Trim(matcher.match(3)));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(1))};
    });
}

} // namespace

SiteRow Site22Row()
{
    return {.code = 22, .example = "http://www.comic22.test/manhua/5124/", .list = ListScraper, .chapter = ChapterScraper};
}
