// SPDX-License-Identifier: GPL-3.0-or-later
// Site 3: the picture server comes from the site's server.js, read once per run; chapter pages
// list hex-encoded picture paths.
#include "sites/group1/group1.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/hextext.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site3Main;

// The site sends some pages compressed without saying so, in UTF-8 or GBK.
const FetchOptions kDecoded{.bodyStep = BodyStep::GunzipThenUtf8Step};

// Fills CtcServer and CncServer from server.js unless a run before already did.
void ReadPictureServer(ScraperContext& ctx)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string script;
    if (!FetchOnce(ctx, kMain + "/manhua/common/server.js", script, kDecoded))
        return;
    LoadPattern(ctx, "site3.server1", script);
    bool found = matcher.exec();
    if (!found) {
        LoadPattern(ctx, "site3.server2", script);
        found = matcher.exec();
    }
    if (found)
        state.CtcServer = state.CncServer = Trim(matcher.match(1));
}

} // namespace

void Site3ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    if (state.CncServer.empty())
        ReadPictureServer(ctx);
    if (state.CtcServer.empty() || state.CncServer.empty())
        return;

    std::string page;
    if (!FetchOnce(ctx, address, page, kDecoded))
        return;

    if (MatchOnce(ctx, "site3.header", page)) {
        std::string title = matcher.match(1);
        ReplaceFirst(title, Gbk("漫画"), "");
        ReplaceFirst(title, "<h1>", "");
        std::string serial = matcher.match(2);
        ReplaceFirst(serial, Gbk("至"), Gbk("中"));
        serial = Trim(serial);
        InfoFields(ctx, title, serial.empty() ? Gbk("未知") : serial, matcher.match(3));
    }

    LoadPattern(ctx, "site3.chapter", page);
    MatchLoop(matcher, [&](Matcher& m) {
        const std::string name = Trim(m.match(2));
        if (name == Gbk("收藏"))
            return;
        state.ChapterUrls.push_back(kMain + "/" + Trim(m.match(1)));
        state.ChapterNames.push_back(name);
    });

    // Paths that begin with "/" came out doubled after the host.
    ReverseLists(state, nullptr, [](const std::string& url) {
        std::string fixed = url;
        ReplaceFirst(fixed, "//manhua", "/manhua");
        return fixed;
    });
}

void Site3ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();

    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page, kDecoded))
        return;

    state.PageLinks.clear();
    state.CtcPrefix = state.CtcServer;
    state.CncPrefix = state.CncServer;

    LoadPattern(ctx, "site3.page", page);
    CancellableMatchLoop(ctx, [&](Matcher& m) {
        const std::string path = HexPairsToText(Trim(m.match(1)));
        AddLinkPerLine(ctx, [&](const std::string& prefix) { return prefix + path; });
    });
}
