// SPDX-License-Identifier: GPL-3.0-or-later
// Site 30: UTF-8 pages; a chapter page's script names the picture server, path, folder,
// extension and count, and the pictures are numbered with three digits.
#include "sites/group8/group8.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/replace.h"

#include <cstdio>

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site30Main;

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    ReadHeader(ctx, "site30.header", page, {.state = 3, .date = 2});

    // The site lists its chapters newest first.
    ReplaceAll(page, "'", "\"");
    ListChapters(ctx, "site30.chapter", page,
                 [](const std::string& found) { return found.starts_with("http://") ? found : kMain + found; });
}

// Group 1 of the pattern run once on the script, "" when it does not match.
std::string ScriptValue(ScraperContext& ctx, std::string_view pattern, const std::string& script)
{
    return MatchOnce(ctx, pattern, script) ? ctx.state().SharedMatcher.match(1) : std::string();
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page,
                       {.connection = Connection::Kept, .bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true}))
        return;
    // The patterns know the variables by these names; "ext" is renamed inside longer words too.
    ReplaceAll(page, "comicDir", "Path");
    ReplaceAll(page, "imgServer", "Server");
    ReplaceAll(page, "ext", "fileExt");
    ReplaceAll(page, "totalPage", "picCount.");

    std::string link = ScriptValue(ctx, "site30.server", page);
    if (MatchOnce(ctx, "site30.path", page))
        link += state.SharedMatcher.match(1);
    if (MatchOnce(ctx, "site30.folder", page))
        link += "/" + state.SharedMatcher.match(1) + "/";
    const std::string extension = ScriptValue(ctx, "site30.extension", page);
    const std::string count = ScriptValue(ctx, "site30.count", page);
    const int pictures = count.empty() ? 0 : PictureCount(count);
    for (int k = 1; k <= pictures; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%.3d", k);
        state.PageLinks.push_back(link + number + extension);
    }
}

} // namespace

SiteRow Site30Row()
{
    return {.code = 30, .example = "http://www.comic30.test/manhua/ff/", .list = ListScraper,
            .chapter = ChapterScraper, .setup = [](SiteSetup& setup) { EnsureTrailingSlash(setup.address); }};
}
