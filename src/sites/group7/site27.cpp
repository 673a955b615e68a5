// SPDX-License-Identifier: GPL-3.0-or-later
// Site 27: a chapter's script file gives its picture count, folder and number width; the relay
// names the picture server, and the pictures want the cookies of their chapter's script file.
#include "sites/group7/group7.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "platform/httpclient.h"
#include "text/errors.h"
#include "text/gbksearch.h"
#include "text/trim.h"

using namespace frame;

namespace {

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page, {.doubleQuotes = true}))
        return;
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    ReadHeader(ctx, "site27.header", page);

    if (!MatchOnce(ctx, "site27.chapterA", page))
        LoadPattern(ctx, "site27.chapterB", page);
    // A chapter folder is absolute or relative to the comic's.
    MatchLoop(matcher, [&](Matcher& m) {
        const std::string folder = Trim(m.match(1));
        state.ChapterUrls.push_back((GbkContains(folder, "://") ? folder : address + folder) + "/index.js");
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
    ReverseLists(state);
}

// The widest picture number a page may ask for; a wider one is not believed (a width near the
// largest int would run the chapter out of memory).
constexpr int kMostNumberWidth = 31;

// i with at least `digits` digits.
std::string PictureNumber(int i, int digits)
{
    std::string number = std::to_string(i);
    if (static_cast<int>(number.size()) < digits)
        number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    return number;
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string server, script;
    if (!FetchRetrying(ctx, std::string(hosts::Relay27) + "?file=getstate", server, {.connection = Connection::Kept}))
        return;
    if (!FetchRetrying(ctx, HttpClient::encodeUrl(Trim(chapterAddress)), script, {.doubleQuotes = true}))
        return;
    // Each chapter's pictures want the cookies of its own script file.
    state.PictureCookie.clear();
    for (const std::string& item : CookieItems(ctx.pageClient()))
        state.PictureCookie += item;

    const Matcher& matcher = state.SharedMatcher;
    if (!MatchOnce(ctx, "site27.pictures", script))
        return;
    const std::string folder = matcher.match(2);
    const bool absolute = GbkContains(folder, "ttp://");
    // A relative folder without the relay's server would give links to nowhere.
    if (!absolute && server.empty())
        return;
    const int count = PictureCount(matcher.match(1));
    const int width = GroupNumber(matcher.match(3));
    if (width > kMostNumberWidth)
        throw ChapterError("the page gives picture numbers a width of " + matcher.match(3) + ", more than the " +
                           std::to_string(kMostNumberWidth) + " a chapter may ask for");
    for (int i = 1; i <= count; ++i)
        state.PageLinks.push_back((absolute ? "" : server) + folder + PictureNumber(i, width + 1) + ".jpg");
}

void Setup(SiteSetup& setup)
{
    EnsureTrailingSlash(setup.address);
}

} // namespace

SiteRow Site27Row()
{
    // Only Thunder and the built-in downloader work with the links: the pictures want the
    // chapter's cookies.
    return {.code = 27, .example = "http://www.comic27.test/comic/2204/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = Setup, .listDeliveries = false};
}
