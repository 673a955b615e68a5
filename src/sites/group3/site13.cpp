// SPDX-License-Identifier: GPL-3.0-or-later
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
    std::string first = address;
    if (!GbkContains(first, "&pn="))
        first += "&pn=0&.html";
    std::string page;
    if (!FetchOnce(ctx, first, page))
        return;
    ListGallery(ctx, {.addressPattern = "site13.address", .pagePattern = "site13.gallery", .collection = Gbk("太平洋图库")},
                first, page);
}

void Site13ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string address = chapterAddress;
    ReplaceFirst(address, hosts::Site13Second, hosts::Site13Main);

    // Pages are numbered from 0 while the walk and its gauge count from 1.
    const auto pageAddress = [&](int i) { return address + std::to_string(i - 1) + "&.html"; };
    GalleryWalk(ctx, address, pageAddress, [&](const std::string& body, int) {
        std::string page = body;
        ReplaceAll(page, "_thumb", "");
        if (!MatchOnce(ctx, "site13.page", page))
            return PageRead{};
        state.PageLinks.push_back(matcher.match(1));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(2))};
    });
}
