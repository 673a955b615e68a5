// Site 13: a picture gallery listed as its one entry; its numbered pages, counted from 0, hold one
// picture each and the number of pictures.
#include "sites/group3/group3.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

void Site13ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string first = address;
    if (!GbkContains(first, "&pn="))
        first += "&pn=0&.html";
    std::string page;
    if (!FetchOnce(ctx, first, page))
        return;
    if (!MatchOnce(ctx, "site13.address", first))
        return;
    state.ChapterUrls.push_back(matcher.match(1));

    ListGallery(ctx, "site13.gallery", page, Gbk("太平洋图库"));
}

void Site13ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string address = chapterAddress;
    ReplaceFirst(address, hosts::Site13Second, hosts::Site13Main);
    ctx.pageClient().setReferer(address);

    // Pages are numbered from 0 while the walk and its gauge count from 1; a missing page (404)
    // adds nothing and the walk goes on.
    WalkPlan plan;
    plan.preset = 5;
    plan.address = [&](int i) { return address + std::to_string(i - 1) + "&.html"; };
    plan.fetch.giveUpStatus = 404;
    plan.progress = WalkPlan::Progress::None;
    plan.gauge = true;
    PageWalk(ctx, plan, [&](const std::string& body, int) {
        std::string page = body;
        ReplaceAll(page, "_thumb", "");
        if (!MatchOnce(ctx, "site13.page", page))
            return PageRead{};
        state.PageLinks.push_back(matcher.match(1));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(2))};
    });
    ctx.pageClient().setReferer("");
}
