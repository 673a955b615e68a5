// SPDX-License-Identifier: GPL-3.0-or-later
// Site 11: a UTF-8 index whose chapters link to their pages directly or through the relay; a
// chapter page names the picture path, the extension and each picture's file name.
#include "sites/group3/group3.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/fullyear.h"
#include "text/gbksearch.h"
#include "text/picturename.h"
#include "text/replace.h"
#include "text/trim.h"
#include "text/urlencode.h"

using namespace frame;

namespace {

void ReadHeader(ScraperContext& ctx, const std::string& page)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    if (!MatchOnce(ctx, "site11.header", page))
        return;
    std::string serial = Trim(matcher.match(2));
    ReplaceFirst(serial, " ", "");
    InfoFields(ctx, matcher.match(1), serial, FullYear(Trim(matcher.match(3))));
}

} // namespace

void Site11ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    CaseInsensitiveMatching(ctx, true);
    std::string page;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true}))
        return;
    ReplaceAll(page, "&diams;", "");
    ReplaceAll(page, "&#9830;", "");
    ReplaceAll(page, " [", "[");
    if (ctx.title().empty())
        ReadHeader(ctx, page);
    ReplaceAll(page, "<span>", "");

    if (MatchOnce(ctx, "site11.chapterA", page)) {
        MatchLoop(matcher, [&](Matcher& m) {
            state.ChapterUrls.push_back(Trim(m.match(1)));
            state.ChapterNames.push_back(Trim(m.match(2)));
        });
    } else {
        // Links the site hides behind a script call: the relay names the page behind each.
        LoadPattern(ctx, "site11.chapterB", page);
        MatchLoop(matcher, [&](Matcher& m) {
            state.ChapterUrls.push_back(std::string(hosts::Relay11) + "?fixurl=" + UrlEncode(Trim(m.match(1))));
            state.ChapterNames.push_back(Trim(m.match(2)));
        });
    }
    CaseInsensitiveMatching(ctx, false);
    if (ctx.title().empty()) {
        state.ChapterUrls.clear();
        state.ChapterNames.clear();
    }
}

void Site11ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    const FetchOptions fetch{.connection = Connection::Kept, .bodyStep = BodyStep::PlainUtf8};

    state.PageLinks.clear();
    std::string address = chapterAddress;
    if (GbkContains(address, "fixurl")) {
        std::string answer;
        if (FetchRetrying(ctx, address, answer, fetch) != Fetched::Answered)
            return;
        // An empty answer names no page; asking for "" would fail until the window closes.
        if (answer.empty())
            return;
        address = answer;
    }
    CaseInsensitiveMatching(ctx, true);
    std::string base = PictureFileName(address);
    ReplaceFirstIgnoringCase(base, ".html", "");
    ReplaceFirstIgnoringCase(base, ".htm", "");

    ctx.pageClient().setReferer(std::string("http://") + hosts::Site11Main + "/");
    std::string page;
    if (FetchRetrying(ctx, address, page, fetch) != Fetched::Answered)
        return;
    // The page names a picture after itself that is no page of the chapter.
    for (const char* extension : {".jpg", ".JPG", ".png", ".PNG"})
        ReplaceFirst(page, base + extension, std::string("velmora") + extension);
    ReplaceAllIgnoringCase(page, ".html", ".htm");

    std::string prefix, extension;
    if (MatchOnce(ctx, "site11.location", page)) {
        prefix = matcher.match(1);
        extension = matcher.match(2);
    }
    ctx.pageClient().setReferer("");

    LoadPattern(ctx, "site11.picture", page);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(prefix + m.match(1) + "." + extension); });
    CaseInsensitiveMatching(ctx, false);
}
