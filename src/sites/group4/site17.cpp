// SPDX-License-Identifier: GPL-3.0-or-later
// Site 17: "type" pages on four hosts; a chapter's addresses are computed from its fifth page and
// checked against it, with a walk over its pages when they do not hold.
#include "sites/group4/group4.h"

#include "analysis/frame.h"
#include "analysis/guessthenwalk.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

#include <optional>

using namespace frame;

namespace {

// Each domain is served under "www." and "mh.".
const std::string kDomain1 = std::string(hosts::Site17Host1).substr(4);
const std::string kDomain2 = std::string(hosts::Site17Host3).substr(4);

// "http://" + the host label the chapter address uses + the domain it names.
std::string PictureHost(const std::string& chapterAddress)
{
    const std::string label = GbkContains(chapterAddress, "mh.") ? "http://mh." : "http://www.";
    return label + (GbkContains(chapterAddress, kDomain1) ? kDomain1 : kDomain2);
}

// Page i of a chapter: its first ".html" made "_i.html", i appended (to its "&page=").
std::string ChapterPage(const std::string& chapterAddress, int i)
{
    std::string address = chapterAddress;
    ReplaceFirstIgnoringCase(address, ".html", "_" + std::to_string(i) + ".html");
    return address + std::to_string(i);
}

std::string HostOf(const std::string& address)
{
    const size_t start = GbkFind(address, "://");
    const size_t from = start == kGbkNotFound ? 0 : start + 3;
    const size_t slash = GbkFind(address, "/", from);
    return address.substr(from, slash == kGbkNotFound ? std::string::npos : slash - from);
}

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    const bool onMh = GbkContains(address, "mh.");
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    if (MatchOnce(ctx, "site17.header", page)) {
        std::string title = Trim(matcher.match(1));
        ReplaceFirst(title, "<b>", "");
        ReplaceFirst(title, "&nbsp;", "");
        InfoFields(ctx, title, Gbk("未知"), matcher.match(3));
    }
    ReplaceAll(page, "\"", "'");

    const std::string relativeBase = "http://" + HostOf(address) + "/";
    auto add = [&](Matcher& m, bool mayBeAbsolute) {
        const std::string found = m.match(1);
        std::string link = Trim(found);
        // Links to the other label follow the one the comic was opened with.
        if (!onMh)
            ReplaceFirst(link, "mh.", "www.");
        const size_t scheme = GbkFind(found, "://");
        const bool absolute = mayBeAbsolute && scheme != kGbkNotFound && scheme > 0;
        state.ChapterUrls.push_back((absolute ? "" : relativeBase) + link + "&page=");
        state.ChapterNames.push_back(Trim(m.match(2)));
    };
    if (MatchOnce(ctx, "site17.chapterA", page)) {
        matcher.setInput(page);
        MatchLoop(matcher, [&](Matcher& m) { add(m, true); });
        return;
    }
    LoadPattern(ctx, "site17.chapterB", page);
    MatchLoop(matcher, [&](Matcher& m) { add(m, false); });
}

// The pages one by one, when the computed addresses do not hold.
WalkPlan FallbackWalk(const std::string& chapterAddress)
{
    WalkPlan plan;
    plan.preset = 5;
    plan.address = [chapterAddress](int i) { return ChapterPage(chapterAddress, i); };
    return plan;
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string page;
    const bool answered = FetchRetrying(ctx, ChapterPage(chapterAddress, 5), page);
    // The pictures want the fifth page's cookies, repeats and all.
    state.PictureCookie.clear();
    if (!answered)
        return;
    for (const std::string& item : CookieItems(ctx.pageClient()))
        state.PictureCookie += item;

    const Matcher& matcher = state.SharedMatcher;
    const std::string host = PictureHost(chapterAddress);
    std::optional<GuessSample> sample;
    if (MatchOnce(ctx, "site17.picture", page))
        sample = GuessSample{Trim(host + matcher.match(1)), matcher.match(2), PictureCount(matcher.match(3))};
    GuessThenWalk(ctx, sample, FallbackWalk(chapterAddress), [&](const std::string& body, int) {
        if (!MatchOnce(ctx, "site17.page", body))
            return PageRead{};
        state.PageLinks.push_back(Trim(host + matcher.match(1)));
        return PageRead{.read = true, .count = GroupNumber(matcher.match(2))};
    });
}

void Setup(SiteSetup& setup)
{
    ReplaceAll(setup.address, "._", "_");
}

} // namespace

SiteRow Site17Row()
{
    return {.code = 17, .example = "http://www.comic17a.test/type/1871.html", .list = ListScraper,
            .chapter = ChapterScraper, .setup = Setup};
}
