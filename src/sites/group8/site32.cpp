// SPDX-License-Identifier: GPL-3.0-or-later
// Site 32: chapters listed by id with two-digit years; a chapter's pages, "_1.html", "_2.html"
// ..., each show one picture and the page count, in markup of any letter case.
#include "sites/group8/group8.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "sites/group5/numbered.h"
#include "text/fullyear.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site32Main;

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    if (MatchOnce(ctx, "site32.header", page))
        InfoFields(ctx, matcher.match(1), Gbk("未知"), FullYear(Trim(matcher.match(2))));

    // The site lists its chapters newest first; their addresses come from the ids alone.
    ReplaceAll(page, "'", "\"");
    LoadPattern(ctx, "site32.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        ctx.processMessages();
        state.ChapterUrls.push_back(kMain + "/online/v_" + Trim(m.match(1)));
        state.ChapterNames.push_back(Trim(m.match(3)));
    });
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    WalkPlan plan;
    plan.preset = 99;
    plan.address = [&](int i) { return chapterAddress + "_" + std::to_string(i) + ".html"; };
    plan.fetch.doubleQuotes = true;
    // The site answers 404 past a chapter's last page, whatever count its pages claim.
    plan.fetch.giveUpStatus = 404;
    plan.givenUpPageEnds = true;
    CaseInsensitiveMatching(ctx, true);
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        return numbered::ReadPage(ctx, body, "site32.page", [&](const std::string& found) {
            const std::string link = Trim(found);
            ctx.state().PageLinks.push_back(link.starts_with("http://") ? link : kMain + "/" + link);
        });
    });
    CaseInsensitiveMatching(ctx, false);
}

} // namespace

SiteRow Site32Row()
{
    return {.code = 32, .example = "http://www.comic32.test/online/b3377.html", .list = ListScraper,
            .chapter = ChapterScraper};
}
