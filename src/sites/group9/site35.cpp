// SPDX-License-Identifier: GPL-3.0-or-later
// Site 35: a picture gallery, its only chapter, whose pages d.shtml, d_1.shtml ... show one picture each.
#include "sites/group9/group9.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kPictureHost = std::string("http://") + hosts::Site35Picture;

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    // The gallery is listed only with the address its pages follow, so names and addresses never
    // go out of step.
    ListGallery(ctx,
                {.addressPattern = "site35.address", .pagePattern = "site35.page", .nameGroup = 3, .dateGroup = 0,
                 .collection = Gbk("天极图库")},
                address, page);
}

// Adds the page's picture; a relative one hangs from the picture host's root.
PageRead ReadGalleryPage(ScraperContext& ctx, const std::string& body)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    if (!MatchOnce(ctx, "site35.page", body))
        return {};
    std::string link = matcher.match(2);
    if (!Trim(link).starts_with("http://")) {
        link = kPictureHost + "/" + link;
        ReplaceFirst(link, kPictureHost + "//", kPictureHost + "/");
    }
    ctx.state().PageLinks.push_back(link);
    return {.read = true, .count = PictureCount(matcher.match(1))};
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    const auto pageAddress = [&](int i) {
        return i == 1 ? chapterAddress + "d.shtml" : chapterAddress + "d_" + std::to_string(i - 1) + ".shtml";
    };
    GalleryWalk(ctx, chapterAddress, pageAddress, [&](const std::string& body, int) { return ReadGalleryPage(ctx, body); });
}

} // namespace

SiteRow Site35Row()
{
    // The title names the gallery site, not the gallery.
    return {.code = 35, .example = "http://www.comic35.test/book/7710/", .list = ListScraper,
            .chapter = ChapterScraper, .titleIsCollection = true};
}
