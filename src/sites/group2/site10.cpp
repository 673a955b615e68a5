// SPDX-License-Identifier: GPL-3.0-or-later
// Site 10: GBK pages on either of two index hosts; chapters on the telecom or the netcom host,
// read page by page (1.htm, 2.htm ...), one picture a page under the server the relay names.
#include "sites/group2/group2.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kTelecom = std::string("http://") + hosts::Site10Telecom;
const std::string kNetcom = std::string("http://") + hosts::Site10Netcom;
const std::string kPictureTelecom = std::string("http://") + hosts::Site10DefaultTelecom + "/";
const std::string kPictureNetcom = std::string("http://") + hosts::Site10DefaultNetcom + "/";

void Site10ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    CaseInsensitiveMatching(ctx, true);
    state.CtcPrefix = kTelecom;
    state.CncPrefix = kNetcom;

    // The page is matched as it arrives, in the local code page.
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    ReadHeader(ctx, "site10.header", page);

    LoadPattern(ctx, "site10.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        ctx.processMessages();
        state.ChapterUrls.push_back(ChosenPrefix(ctx) + m.match(1));
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
    ReverseLists(state);
}

void Site10ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.CtcPrefix = kPictureTelecom;
    state.CncPrefix = kPictureNetcom;
    state.PageLinks.clear();

    // The relay's answer is the line's prefix; an empty answer leaves the default standing.
    const bool telecom = ctx.telecomLine();
    std::string& prefix = telecom ? state.CtcPrefix : state.CncPrefix;
    const std::string relay = std::string(hosts::Relay10) + (telecom ? "?file=ctc" : "?file=cnc");
    if (!FetchRetrying(ctx, relay, prefix, {.connection = Connection::Kept}))
        return;

    CaseInsensitiveMatching(ctx, true);
    WalkPlan plan;
    plan.address = [&](int page) { return chapterAddress + std::to_string(page) + ".htm"; };
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        std::string page = body;
        ReplaceAll(page, "'", "\"");
        if (!MatchOnce(ctx, "site10.page", page))
            return PageRead{};
        std::string path = matcher.match(2);
        ReplaceFirst(path, ">", "");
        state.PageLinks.push_back(ChosenPrefix(ctx) + path);
        const std::string count = matcher.match(1);
        return PageRead{.read = true, .count = GroupNumber(count), .countText = count};
    });
}

} // namespace

SiteRow Site10Row()
{
    return {.code = 10, .example = "http://www.comic10.test/comiclist/312/", .list = Site10ListScraper,
            .chapter = Site10ChapterScraper};
}
