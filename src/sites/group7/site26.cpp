// SPDX-License-Identifier: GPL-3.0-or-later
// Site 26: an index read line by line from its end; a chapter's script file names a netcom and a
// telecom prefix and lists its picture paths scrambled.
#include "sites/group7/group7.h"

#include "analysis/frame.h"
#include "text/between.h"
#include "text/replace.h"
#include "text/split.h"
#include "text/trim.h"
#include "text/unshift.h"

using namespace frame;

namespace {

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    SharedState& state = ctx.state();
    const Matcher& matcher = state.SharedMatcher;
    const TextList lines = SplitText(page, "\n");
    // From the last line up: the chapters come out newest first, and of several title or date
    // lines the one nearest the end wins.
    std::string title, update;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        ctx.processMessages();
        if (title.empty() && MatchOnce(ctx, "site26.title", *line)) {
            title = Trim(matcher.match(1));
            ctx.setTitle(title);
            ctx.setInfo(Trim(matcher.match(2)));
        }
        if (update.empty() && MatchOnce(ctx, "site26.update", *line)) {
            update = Trim(matcher.match(1));
            ctx.setUpdate(update);
        }
        if (!MatchOnce(ctx, "site26.chapter", *line))
            continue;
        // The viewer's address names the chapter's script file.
        std::string script = matcher.match(1);
        ReplaceFirstIgnoringCase(script, "/view", "/js");
        state.ChapterUrls.push_back(Trim(script + ".js"));
        std::string name = matcher.match(2);
        ReplaceFirstIgnoringCase(name, "</font>", "");
        state.ChapterNames.push_back(Trim(name));
    }
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    state.PageLinks.clear();
    std::string script;
    if (!FetchRetrying(ctx, chapterAddress, script))
        return;
    // A marker that is missing, or whose value does not close within 99 characters, gives no prefix.
    state.CncPrefix = Trim(TextAfterMarker(script, "var pic_path = '", '\'', 99));
    state.CtcPrefix = Trim(TextAfterMarker(script, "var pic_path2 = '", '\'', 99));
    for (const std::string& line : SplitText(script, "\n")) {
        ctx.processMessages();
        if (state.Ending())
            return;
        if (MatchOnce(ctx, "site26.picture", line)) {
            const std::string path = UnshiftText(state.SharedMatcher.match(1));
            AddLinkPerLine(ctx, [&](const std::string& prefix) { return Trim(prefix + path); });
        }
    }
}

} // namespace

SiteRow Site26Row()
{
    return {.code = 26, .example = "http://www.comic26.test/comic/3013.html", .list = ListScraper, .chapter = ChapterScraper};
}
