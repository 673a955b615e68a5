// SPDX-License-Identifier: GPL-3.0-or-later
// Site 33: chapters read from the list page the index names; ".pic" pictures computed from each chapter page.
#include "sites/group9/group9.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/errors.h"

#include <cstdio>

using namespace frame;

namespace {

const std::string kSite = std::string("http://") + hosts::Site33Main;

std::string ChapterAddress(const std::string& found)
{
    return found.starts_with("http://") ? found : kSite + "/modules/cartoon/" + found;
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    if (!ReadHeader(ctx, "site33.header", page, {.state = 3, .date = 2}))
        return;

    // The chapters are listed on a page of their own, which replaces the index: an empty answer
    // is an empty list, not the index read again.
    std::string list;
    if (!FetchOnce(ctx, matcher.match(4), list, {.doubleQuotes = true}))
        return;
    CaseInsensitiveMatching(ctx, true);
    ListChapters(ctx, "site33.chapter", list, ChapterAddress);
    // The page lists the oldest chapter first.
    ReverseLists(state);
    CaseInsensitiveMatching(ctx, false);
}

// The group the pattern `name` reads from the page, "" when it does not match.
std::string Found(ScraperContext& ctx, std::string_view name, const std::string& page)
{
    return MatchOnce(ctx, name, page) ? ctx.state().SharedMatcher.match(1) : "";
}

// The pictures of a comic are spread over folders named by its id's leading digit when written
// with at least four digits ("0" below 1000). Empty when the id is no number.
std::string Bucket(const std::string& id)
{
    int number = 0;
    try {
        number = GroupNumber(id);
    } catch (const ConversionError&) {
        return "";
    }
    char padded[16];
    std::snprintf(padded, sizeof padded, "%.4d", number);
    return std::string(1, padded[0]);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page, {.connection = Connection::Kept, .doubleQuotes = true}))
        return;
    const std::string id = Found(ctx, "site33.id", page);
    const std::string sub = Found(ctx, "site33.sub", page);
    const std::string countText = Found(ctx, "site33.count", page);
    const int count = countText.empty() ? 0 : PictureCount(countText);
    // Without a comic id no address can be computed: the chapter gives no links.
    const std::string bucket = Bucket(id);
    if (bucket.empty())
        return;
    for (int k = 1; k <= count; ++k)
        state.PageLinks.push_back(kSite + "/files/cartoon/page/" + bucket + "/" + id + "/" + sub + "/" +
                                  std::to_string(k) + ".pic");
}

} // namespace

SiteRow Site33Row()
{
    return {.code = 33, .example = "http://www.comic33.test/comic/18/", .list = ListScraper, .chapter = ChapterScraper};
}
