// SPDX-License-Identifier: GPL-3.0-or-later
// Site 9: UTF-8 pages; a chapter is read page by page ("_0", "_1" ...), one picture a page, under
// ".html" or ".htm", whichever the site answers.
#include "sites/group2/group2.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/asciicase.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site9Main;

void SwitchExtension(std::string& extension)
{
    extension = extension == ".html" ? ".htm" : ".html";
}

// The chapter address with its first "_0.htm" (in any letter case) made page `page`.
std::string PageAddress(const std::string& chapter, int page, const std::string& extension)
{
    std::string address = chapter;
    const std::string first = "_0.htm";
    const size_t at = GbkFind(GbkAsciiLower(address), first);
    if (at != kGbkNotFound)
        address.replace(at, first.size(), "_" + std::to_string(page) + extension);
    return address;
}

void Site9ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    CaseInsensitiveMatching(ctx, true);

    std::string page;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true}))
        return;
    if (ctx.title().empty()) {
        if (MatchOnce(ctx, "site9.title", page))
            InfoFields(ctx, matcher.match(1), "", "", true);
    }

    LoadPattern(ctx, "site9.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        const std::string name = Trim(m.match(3));
        // The box of the newest chapter ends inside its link.
        if (name == "</div>")
            return;
        state.ChapterUrls.push_back(kMain + "/vol/" + m.match(1) + "_" + m.match(2) + "_0.htm");
        state.ChapterNames.push_back(name);
    });
    ReverseLists(state);
}

void Site9ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    CaseInsensitiveMatching(ctx, true);

    // The extension that answered last is tried first for the next page.
    std::string extension = ".html";
    int current = 0;
    WalkPlan plan;
    plan.start = 0;
    plan.before = true;
    plan.address = [&](int page) {
        current = page;
        return PageAddress(chapterAddress, page, extension);
    };
    plan.fetch.bodyStep = BodyStep::PlainUtf8;
    plan.fetch.afterFailure = [&](const HttpError&, std::string& url) {
        SwitchExtension(extension);
        url = PageAddress(chapterAddress, current, extension);
    };
    PageWalk(ctx, plan, [&](const std::string& page, int) {
        if (!MatchOnce(ctx, "site9.page", page)) {
            SwitchExtension(extension);
            return PageRead{};
        }
        const std::string picture = matcher.match(1);
        state.PageLinks.push_back(Trim(picture).starts_with("http://") ? picture : kMain + "/" + picture);
        return PageRead{.read = true, .count = GroupNumber(matcher.match(2))};
    });
}

} // namespace

SiteRow Site9Row()
{
    return {.code = 9, .example = "http://www.manga9.test/manhua/2211.htm", .list = Site9ListScraper,
            .chapter = Site9ChapterScraper};
}
