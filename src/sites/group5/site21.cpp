// SPDX-License-Identifier: GPL-3.0-or-later
// Site 21: a picture gallery. The analysed page is its only chapter; the gallery's numbered pages
// each show one picture, and the pictures want the cookies of the last page.
#include "sites/group5/group5.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site21Main;

// Adds the page's picture; thumbnails ("/small...") stand for their pictures.
PageRead ReadGalleryPage(ScraperContext& ctx, const std::string& body)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string page = body;
    ReplaceAll(page, "/small", "/");
    if (!MatchOnce(ctx, "site21.page", page))
        return {};
    std::string link = matcher.match(2);
    const size_t scheme = GbkFind(link, "tp://");
    if (scheme == kGbkNotFound || scheme == 0)
        link = kMain + "/" + link;
    state.PageLinks.push_back(link);
    return {.read = true, .count = GroupNumber(matcher.match(3))};
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    // Without its name the gallery is not listed, and the address reads as a wrong one.
    ReplaceAllIgnoringCase(page, "&nbsp;", " ");
    ListGallery(ctx, {.addressPattern = "site21.address", .pagePattern = "site21.gallery", .collection = Gbk("动漫FANS")},
                address, page);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    const auto pageAddress = [&](int i) {
        return i == 1 ? chapterAddress + ".html" : chapterAddress + "_" + std::to_string(i) + ".html";
    };
    // The pictures want the cookies of the last page that answered; a missing page sets none.
    TextList cookies;
    const bool walked = GalleryWalk(ctx, chapterAddress, pageAddress, [&](const std::string& body, int) {
        cookies = CookieItems(ctx.pageClient());
        return ReadGalleryPage(ctx, body);
    });
    if (!walked)
        return;

    std::string& cookie = ctx.state().PictureCookie;
    cookie.clear();
    for (const std::string& item : cookies)
        cookie += item;
}

} // namespace

SiteRow Site21Row()
{
    // The title names the gallery site, not the gallery. Only Thunder and the built-in
    // downloader work with the links: the pictures want the gallery's cookies.
    return {.code = 21, .example = "http://www.comic21.test/ecms/pic/1191.html", .list = ListScraper,
            .chapter = ChapterScraper, .titleIsCollection = true, .listDeliveries = false};
}
