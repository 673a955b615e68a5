// SPDX-License-Identifier: GPL-3.0-or-later
// Site 14: the relay names the picture servers; a chapter is an XML file fetched through the
// relay, its pictures on the server its number in the chapter address picks.
#include "sites/group3/group3.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "analysis/relayedsites.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

// Rows the site marks as not to be read, or whose server the site does not run.
bool SkippedRow(Matcher& m)
{
    return GroupNumber(m.match(4)) > 15 || MarkedNotToRead(m.match(0));
}

} // namespace

void Site14ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    HttpClient& client = ctx.pageClient();

    std::string page, servers;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    FollowRedirects(client, true);
    const bool answered = FetchOnce(ctx, hosts::Relay14, servers, {.bodyStep = BodyStep::PlainUtf8});
    FollowRedirects(client, false);
    if (!answered)
        return;
    ReplaceAll(servers, " ", "");

    CaseInsensitiveMatching(ctx, true);
    state.PictureServers.clear();
    LoadPattern(ctx, "site14.server", servers);
    MatchLoop(matcher, [&](Matcher& m) {
        if (!m.match(1).empty())
            state.PictureServers.push_back(m.match(1));
    });
    if (state.PictureServers.empty())
        return;

    if (MatchOnce(ctx, "site14.header", page))
        InfoFields(ctx, TitleWithoutSuffix(matcher.match(1)), matcher.match(2), matcher.match(3));
    ReplaceAll(page, "&p=1", "");
    ReplaceAll(page, "&v=1", "");

    const std::string xml = std::string(hosts::Relay14) + "?url=http://" + hosts::Site14Main + "/cocoxml/";
    LoadPattern(ctx, "site14.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        if (SkippedRow(m))
            return;
        state.ChapterUrls.push_back(xml + Trim(m.match(1)) + "/" + Trim(m.match(2)) + ".xml_s=" + Trim(m.match(4)));
        state.ChapterNames.push_back(Trim(m.match(6)));
    });
    CaseInsensitiveMatching(ctx, false);
}

void Site14ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    HttpClient& client = ctx.pageClient();
    const TextList& servers = state.PictureServers;

    CaseInsensitiveMatching(ctx, true);
    std::string address = chapterAddress;
    int server = 0;
    if (MatchOnce(ctx, "site14.address", chapterAddress)) {
        address = matcher.match(1);
        server = GroupNumber(matcher.match(2));
    }
    state.PageLinks.clear();
    // No analysis of the site left servers behind: no picture has an address.
    const std::string* prefix = PictureServer(servers, server);
    if (!prefix)
        return;

    FollowRedirects(client, true);
    std::string xml;
    const Fetched fetched = FetchRetrying(ctx, address, xml, {.connection = Connection::Kept, .bodyStep = BodyStep::PlainUtf8});
    FollowRedirects(client, false);
    if (fetched != Fetched::Answered)
        return;
    LoadPattern(ctx, "site14.picture", xml);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(*prefix + Trim(m.match(1))); });
    CaseInsensitiveMatching(ctx, false);
}
