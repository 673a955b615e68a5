// SPDX-License-Identifier: GPL-3.0-or-later
// The chapter scraper of sites 23 and 24: one page names the folder and every picture.
#include "sites/group6/sectionpictures.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kComicFolder = std::string("http://") + hosts::Site23Picture + "/origin/";
const std::string kCollectionFolder = std::string("http://") + hosts::Site24Picture + "/collection/origin/";

void ReadPictures(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    state.PageLinks.clear();

    // A page the site no longer has (404) gives no pictures instead of being asked for again
    // until the operation ends.
    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page,
                       {.connection = Connection::Kept, .bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true,
                        .giveUpStatus = 404}))
        return;
    ReplaceAll(page, " ", "");

    std::string prefix = MatchOnce(ctx, "site23.prefix", page) ? Trim(matcher.match(1)) : "";
    if (prefix.empty())
        prefix = state.SiteCode == 24 ? kCollectionFolder : kComicFolder;
    // The full-size pictures instead of the reduced ones.
    ReplaceAllIgnoringCase(prefix, "/s3/", "/origin/");
    if (state.Ending())
        return;

    LoadPattern(ctx, "site23.picture", page);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(prefix + m.match(1)); });
}

} // namespace

void SectionChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    // Switched off again however the chapter ends.
    CaseInsensitiveMatching(ctx, true);
    ReadPictures(ctx, chapterAddress);
    CaseInsensitiveMatching(ctx, false);
}
