// SPDX-License-Identifier: GPL-3.0-or-later
// Site 5: the relay names the picture server and the page host; chapters come from a volume XML
// and are read as pages 1, 3, 5 ..., each holding a %u-escaped field list of two pictures.
#include "sites/group1/group1.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/hextext.h"
#include "text/replace.h"
#include "text/trim.h"

#include <cstdlib>

using namespace frame;

namespace {

const std::string kMain = std::string("http://") + hosts::Site5Main;

void RemoveBold(std::string& page)
{
    ReplaceAll(page, "<b>", "");
    ReplaceAll(page, "</b>", "");
}

// Where the fields of a page's list are: the relay's "getstate" answer may move them.
struct PageLayout {
    std::string separator = "|";
    int path = 2;
    int first = 5;
    int second = 6;
    int count = 4;
};

PageLayout ReadLayout(ScraperContext& ctx, const std::string& answer)
{
    PageLayout layout;
    Matcher& matcher = ctx.state().SharedMatcher;
    if (MatchOnce(ctx, "site5.state", answer)) {
        layout.separator = matcher.match(1);
        layout.path = GroupNumber(matcher.match(2));
        layout.first = GroupNumber(matcher.match(3));
        layout.second = GroupNumber(matcher.match(4));
        layout.count = GroupNumber(matcher.match(5));
    }
    return layout;
}

// A page under 200 bytes is the site saying "busy"; the length it declares decides. A page
// sent without a length is judged by what arrived, so it cannot be asked for forever.
bool LongEnough(HttpClient& client, const std::string& body)
{
    const std::string declared = Trim(client.responseHeader("Content-Length"));
    char* end = nullptr;
    const long long length = std::strtoll(declared.c_str(), &end, 10);
    if (declared.empty() || *end != '\0')
        return body.size() > 200;
    return length > 200;
}

// Adds the one or two pictures a page names and leaves its field list matched; false when the
// page holds no field list.
bool ReadPicturePage(ScraperContext& ctx, const PageLayout& layout, const std::string& page)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    std::string working = page;
    if (MatchOnce(ctx, "site5.page1", page)) {
        std::string escaped = matcher.match(1);
        ReplaceAll(escaped, "%u", "");
        working = ">" + Trim(Utf16HexToText(escaped)) + "<";
    }
    ReplaceAll(working, layout.separator, "^");
    if (!MatchOnce(ctx, "site5.page2", working))
        return false;

    const std::string path = matcher.match(layout.path);
    const std::string first = Trim(matcher.match(layout.first));
    const std::string second = Trim(matcher.match(layout.second));
    const size_t scheme = GbkFind(path, "://");
    const std::string base = (scheme != kGbkNotFound && scheme > 0)
                                 ? path
                                 : "http://" + state.Site5PictureServer + "/" + path;
    state.PageLinks.push_back(base + first);
    if (second != first && !second.empty())
        state.PageLinks.push_back(base + second);
    return true;
}

} // namespace

void Site5ListScraper(ScraperContext& ctx, const std::string& address)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string answer;
    const char* line = ctx.telecomLine() ? "?file=getfilectc" : "?file=getfilecnc";
    if (!FetchOnce(ctx, std::string(hosts::Relay5) + line, answer, {.connection = Connection::Kept}))
        return;
    if (MatchOnce(ctx, "site5.server", answer)) {
        state.Site5PictureServer = matcher.match(4);
        state.Site5HostPrefix = matcher.match(5);
    }

    // A missing index page only costs the header fields.
    std::string page;
    FetchOnce(ctx, address, page);
    RemoveBold(page);
    if (MatchOnce(ctx, "site5.title", page))
        ctx.setTitle(Trim(matcher.match(1)));
    if (MatchOnce(ctx, "site5.update", page))
        ctx.setUpdate(Trim(matcher.match(1)));
    ctx.setInfo(Gbk("未知"));

    LoadPattern(ctx, "site5.comicid", address);
    const std::string comicId = matcher.exec() ? Trim(matcher.match(1)) : "";

    ctx.pageClient().setReferer("");
    std::string xml;
    if (!FetchOnce(ctx, kMain + "/xml/comicVol/" + comicId + ".xml", xml, {.bodyStep = BodyStep::PlainUtf8})) {
        InfoFields(ctx, "", "", "");
        return;
    }
    LoadPattern(ctx, "site5.volume", xml);
    MatchLoop(matcher, [&](Matcher& m) {
        state.ChapterUrls.push_back("http://" + state.Site5HostPrefix + hosts::Site5HostSuffix + "/comicdir/" +
                                    comicId + "/" + Trim(m.match(1)) + "/");
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
    ReverseLists(state, Trim, Trim);

    // Without a title on the index page, the newest chapter's first page names the comic.
    if (!ctx.title().empty() || state.ChapterUrls.empty())
        return;
    std::string first = state.ChapterUrls.front();
    ReplaceFirst(first, hosts::Site5Viewer, hosts::Site5Reader);
    std::string reader;
    if (!FetchOnce(ctx, first + "/1.htm", reader))
        return;
    RemoveBold(reader);
    if (MatchOnce(ctx, "site5.title", reader))
        ctx.setTitle(Trim(matcher.match(1)));
}

void Site5ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;

    std::string answer;
    if (!FetchRetrying(ctx, std::string(hosts::Relay5) + "?file=getstate", answer, {.connection = Connection::Kept}))
        return;
    const PageLayout layout = ReadLayout(ctx, answer);

    std::string address = chapterAddress;
    ReplaceFirst(address, hosts::Site5Viewer, hosts::Site5Reader);

    // Odd pages only, each naming two pictures; a short ("busy") page or one that does not parse
    // is asked for again under the same number.
    WalkPlan plan;
    plan.step = 2;
    plan.address = [&](int n) { return address + std::to_string(n) + ".htm"; };
    plan.fetch.accept = LongEnough;
    plan.unreadPageAgain = true;
    plan.progress = WalkPlan::Progress::Halves;
    PageWalk(ctx, plan, [&](const std::string& page, int) {
        if (!ReadPicturePage(ctx, layout, page))
            return PageRead{};
        return PageRead{.read = true, .count = GroupNumber(matcher.match(layout.count))};
    });
}
