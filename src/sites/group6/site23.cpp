// SPDX-License-Identifier: GPL-3.0-or-later
// Site 23: a comic-book section whose chapter pages name all their pictures; the chapter scraper
// also serves the site's collection section (site 24).
#include "sites/group6/group6.h"
#include "sites/group6/sectionpictures.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

// The pages' apostrophes become double quotes, as the patterns expect.
const FetchOptions kUtf8Page{.bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true};

void ListChapters(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string page;
    if (!FetchOnce(ctx, address, page, kUtf8Page))
        return;
    if (MatchOnce(ctx, "site23.header", page)) {
        std::string title = Trim(matcher.match(1));
        ReplaceAll(title, Gbk("漫画"), "");
        InfoFields(ctx, title, matcher.match(2), matcher.match(3));
    }
    // The page lists the newest chapter first.
    LoadPattern(ctx, "site23.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        state.ChapterUrls.push_back(Trim(m.match(1)));
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    // Switched off again however the listing ends, a failed fetch included.
    CaseInsensitiveMatching(ctx, true);
    ListChapters(ctx, address);
    CaseInsensitiveMatching(ctx, false);
}

} // namespace

SiteRow Site23Row()
{
    return {.code = 23, .example = "http://www.comic23.test/book/4410", .list = ListScraper, .chapter = SectionChapterScraper};
}
