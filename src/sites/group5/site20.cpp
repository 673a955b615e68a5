// SPDX-License-Identifier: GPL-3.0-or-later
// Site 20: volumes listed oldest first; a volume's pages show two pictures each and are read as
// pages 1, 3, 5 ... on the site's volume host.
#include "sites/group5/group5.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kVolumePage = std::string("http://") + hosts::Site20Volumes + "/comics/showVolpic_";

// The title cell holds a label and a note besides the title, whose words "&nbsp;" may join.
std::string Title(const Matcher& cell)
{
    std::string title = cell.match(1);
    ReplaceFirst(title, cell.match(2), "");
    ReplaceFirst(title, cell.match(3), "");
    ReplaceAll(title, "&nbsp;", "");
    return title;
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    if (MatchOnce(ctx, "site20.title", page))
        InfoFields(ctx, Title(matcher), Gbk("未知"), Gbk("未知"));

    LoadPattern(ctx, "site20.volume", page);
    MatchLoop(matcher, [&](Matcher& m) {
        state.ChapterUrls.push_back("_" + Trim(m.match(1)));
        std::string name = m.match(2);
        ReplaceFirst(name, Gbk("点击浏览卷："), "");
        state.ChapterNames.push_back(Trim(name));
    });
    // The page lists the oldest volume first.
    ReverseLists(state, Trim, Trim);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    WalkPlan plan;
    plan.step = 2;
    plan.preset = 99;
    // The page number stands before the volume id, which begins with "_".
    plan.address = [&](int i) { return kVolumePage + std::to_string(i) + chapterAddress; };
    plan.progress = WalkPlan::Progress::Halves;
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        Matcher& matcher = state.SharedMatcher;
        if (!MatchOnce(ctx, "site20.page", body))
            return PageRead{};
        state.PageLinks.push_back(matcher.match(2));
        // The last page of an odd count shows one picture.
        if (matcher.subExprMatchCount() == 4)
            state.PageLinks.push_back(matcher.match(4));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(1))};
    });
}

} // namespace

SiteRow Site20Row()
{
    return {.code = 20, .example = "http://www.comic20.test/comics/showcomic.asp?id=91", .list = ListScraper,
            .chapter = ChapterScraper};
}
