// SPDX-License-Identifier: GPL-3.0-or-later
// Site 25: pages read in lower case without quotes and spaces; a chapter's picture names are
// guessed from its fifth page and checked against it, with a walk over its pages when they fail.
#include "sites/group7/group7.h"

#include "analysis/frame.h"
#include "analysis/guessthenwalk.h"
#include "analysis/hosts.h"
#include "text/asciicase.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

#include <optional>

using namespace frame;

namespace {

// A page as the index and fifth-page patterns see it.
std::string Flattened(std::string page)
{
    ReplaceAll(page, "'", "");
    ReplaceAll(page, "\"", "");
    ReplaceAll(page, " ", "");
    return GbkAsciiLower(page);
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    page = Flattened(page);
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    if (MatchOnce(ctx, "site25.header", page))
        InfoFields(ctx, matcher.match(1), Gbk(matcher.subExprMatchCount() == 2 ? "已完结" : "连载中"), "");

    ReplaceAll(page, "href=/html/", std::string("href=http://") + hosts::Site25Main + "/html/");
    LoadPattern(ctx, "site25.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        state.ChapterUrls.push_back(Trim(m.match(1)));
        std::string name = Trim(m.match(2));
        ReplaceAll(name, "&nbsp;", " ");
        state.ChapterNames.push_back(name);
    });
    // The first match is the link to the newest chapter, not an entry of the list.
    if (state.ChapterNames.empty())
        return;
    state.ChapterNames.erase(state.ChapterNames.begin());
    state.ChapterUrls.erase(state.ChapterUrls.begin());
    // A comic without chapters has no address to read its date from.
    if (!state.ChapterUrls.empty() && MatchOnce(ctx, "site25.date", state.ChapterUrls.front())) {
        std::string date = matcher.match(1);
        ReplaceAll(date, "/", "-");
        ctx.setUpdate(Trim(date));
    }
}

// The pages one by one: page 1 is the chapter + ".html", page i the chapter + "_i.html". A page
// answered 404 (past the chapter's last) adds nothing.
WalkPlan PageByPage(const std::string& chapterAddress)
{
    WalkPlan plan;
    plan.preset = 5;
    plan.address = [chapterAddress](int i) {
        return chapterAddress + (i == 1 ? "" : "_" + std::to_string(i)) + ".html";
    };
    plan.fetch.doubleQuotes = true;
    plan.fetch.giveUpStatus = 404;
    plan.clearHeadersAfter = false;
    return plan;
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    const Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();
    // A chapter too short to have a fifth page (404) is read page by page.
    std::string fifth = chapterAddress + "_5.html", page;
    const Fetched fetched = FetchRetrying(ctx, fifth, page, {.connection = Connection::Kept, .giveUpStatus = 404});
    if (fetched == Fetched::Cancelled)
        return;
    std::optional<GuessSample> sample;
    if (fetched == Fetched::Answered && MatchOnce(ctx, "site25.sample", Flattened(page)))
        sample = GuessSample{Trim(matcher.match(1)), Trim(matcher.match(3)), PictureCount(matcher.match(4))};

    GuessThenWalk(ctx, sample, PageByPage(chapterAddress), [&](const std::string& body, int) {
        std::string flat = body;
        ReplaceAll(flat, " ", "");
        if (!MatchOnce(ctx, "site25.page", GbkAsciiLower(flat)))
            return PageRead{};
        state.PageLinks.push_back(Trim(matcher.match(1)));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(3))};
    });
}

} // namespace

SiteRow Site25Row()
{
    return {.code = 25, .example = "http://www.comic25.test/html/1044/", .list = ListScraper, .chapter = ChapterScraper};
}
