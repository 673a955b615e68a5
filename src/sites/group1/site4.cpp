// SPDX-License-Identifier: GPL-3.0-or-later
// Site 4: chapters read cell by cell from a UTF-8 index; the relay service turns a chapter
// page's lines into picture links. Every request carries the site-login cookie the drivers set.
#include "sites/group1/group1.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "sites/group1/twins.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kTelecom = std::string("http://") + hosts::Site4TelecomHost;
const std::string kNetcom = std::string("http://") + hosts::Site4NetcomHost;

// Adds every link of a relay answer to PageLinks.
void ReadRelayAnswer(ScraperContext& ctx, const std::string& answer)
{
    LoadPattern(ctx, "site4.relay", answer);
    MatchLoop(ctx.state().SharedMatcher, [&](Matcher& m) { ctx.state().PageLinks.push_back(Trim(m.match(1))); });
}

} // namespace

void Site4ListScraper(ScraperContext& ctx, const std::string& address)
{
    Matcher& matcher = ctx.state().SharedMatcher;

    std::string page;
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    ReplaceAllIgnoringCase(page, "showcomic", "ShowDialog.aspx?id=");

    std::string title, update;
    twins::ReadCells(ctx, page, kTelecom, kNetcom, [&](const std::string& cell) {
        if (title.empty()) {
            if (MatchOnce(ctx, "site4.title", cell))
                ctx.setTitle(title = Trim(matcher.match(1)));
        }
        if (update.empty()) {
            if (MatchOnce(ctx, "site4.status", cell)) {
                ctx.setUpdate(update = Trim(matcher.match(2)));
                ctx.setInfo(Trim(matcher.match(1)));
            }
        }
    });
    // Chapters stay in page order: the site lists them newest first.
}

void Site4ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    std::string address = chapterAddress, page;
    if (!twins::FetchChapter(ctx, address, kTelecom, kNetcom, true, page))
        return;
    HttpClient::FormFields form;
    if (!twins::ReadLines(ctx, page, [&](const std::string& link) { form.emplace_back("urls[]", Trim(link)); }))
        return;

    std::string answer;
    if (!FetchRetrying(ctx, hosts::Relay4, answer, {.bodyStep = BodyStep::PlainUtf8, .form = &form}))
        return;
    ReadRelayAnswer(ctx, answer);
    if (!ctx.state().PageLinks.empty())
        return;

    // The relay can also read the chapter itself; its answer differs in letter case (the guard
    // makes matching case-sensitive again).
    CaseInsensitiveMatching(ctx, true);
    std::string fallback;
    if (!FetchRetrying(ctx, std::string(hosts::Relay4) + "?url=" + address, fallback, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    ReadRelayAnswer(ctx, fallback);
}
