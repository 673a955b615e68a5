// SPDX-License-Identifier: GPL-3.0-or-later
// The list and chapter steps sites 4 and 6 share.
#include "sites/group1/twins.h"

#include "analysis/frame.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/split.h"
#include "text/trim.h"

using namespace frame;

namespace twins {

void ReadCells(ScraperContext& ctx, const std::string& page, const std::string& telecom,
               const std::string& netcom, const std::function<void(const std::string& cell)>& infoStep)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    // A page that merely begins with the words is not one of the "return opw" pages.
    const size_t opw = GbkFind(page, "return opw");
    // A "return opw" found past the first byte selects pattern A; a miss, or a hit at position 0,
    // selects pattern B.
    const char* chapterPattern = (opw != kGbkNotFound && opw > 0) ? "site4.chapterA" : "site4.chapterB";

    // Each piece split at "<td" is one cell. infoStep runs before the chapter match because both
    // use SharedMatcher, so infoStep must read its groups before the chapter pattern reloads the
    // matcher.
    for (const std::string& cell : SplitText(page, "<td")) {
        ctx.processMessages();
        infoStep(cell);
        if (!MatchOnce(ctx, chapterPattern, cell))
            continue;
        // Names and addresses are pushed in pairs, so their indexes line up. An id of "77" gives
        // "<line prefix>/display.aspx?id=77".
        state.ChapterUrls.push_back(LinePrefix(ctx, telecom, netcom) + "/display.aspx?id=" + Trim(matcher.match(1)));
        state.ChapterNames.push_back(Trim(matcher.match(2)));
    }
}

bool FetchChapter(ScraperContext& ctx, std::string& address, const std::string& telecom,
                  const std::string& netcom, bool utf8, std::string& body)
{
    SharedState& state = ctx.state();
    HttpClient& client = ctx.pageClient();
    // The prefixes are set before the swap, which replaces the other line's prefix with the chosen
    // one; an address under neither prefix is left unchanged.
    state.CtcPrefix = telecom;
    state.CncPrefix = netcom;
    if (ctx.telecomLine())
        ReplaceFirst(address, state.CncPrefix, state.CtcPrefix);
    else
        ReplaceFirst(address, state.CtcPrefix, state.CncPrefix);

    // The Referer is the telecom prefix whichever line is chosen.
    client.setReferer(state.CtcPrefix + "/");
    const FetchOptions options{
        .emptyBodyFirst = true,
        .bodyStep = utf8 ? BodyStep::PlainUtf8 : BodyStep::None,
        .afterFailure =
            [&](const HttpError& error, std::string& url) {
                // A Location of "/display.aspx?id=5" becomes the chosen prefix followed by that
                // path for the next try.
                if (error.status == 302)
                    url = ChosenPrefix(ctx) + client.responseHeader("Location");
            },
    };
    if (FetchRetrying(ctx, address, body, options) != Fetched::Answered)
        return false;
    // The Referer is reset so that later requests on the same client do not carry it.
    client.setReferer("");
    // PageLinks is cleared only after a successful fetch; on failure, earlier links remain.
    state.PageLinks.clear();
    return true;
}

bool ReadLines(ScraperContext& ctx, const std::string& page, const std::function<void(const std::string& link)>& onLine)
{
    SharedState& state = ctx.state();
    for (const std::string& line : SplitText(page, "\n")) {
        ctx.processMessages();
        // Because this check follows processMessages, a cancel seen there stops the loop before
        // the line is matched. Links already handed to onLine are kept.
        if (state.Ending())
            return false;
        // Only group 1 reaches onLine; lines that do not match are skipped.
        if (MatchOnce(ctx, "site4.line", line))
            onLine(state.SharedMatcher.match(1));
    }
    return true;
}

} // namespace twins
