// SPDX-License-Identifier: GPL-3.0-or-later
// Site 12: a UTF-8 index in either of two header shapes; a chapter is a script on the picture
// host, asked for with the reader page as Referer and moved to the next mirror when it fails.
#include "sites/group3/group3.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/replace.h"
#include "text/trim.h"

using namespace frame;

namespace {

const std::string kPicture = std::string("http://") + hosts::Site12Picture;

// The site quotes with apostrophes where the patterns expect double quotes.
void DoubleQuotes(std::string& text)
{
    ReplaceAll(text, "'", "\"");
}

std::string FirstLabel(const char* host)
{
    const std::string name = host;
    return name.substr(0, name.find('.'));
}

// Moves an address on the picture host to its next mirror, the third back to the first.
void NextMirror(const HttpError&, std::string& url)
{
    const std::string labels[] = {FirstLabel(hosts::Site12Picture), FirstLabel(hosts::Site12Mirror2),
                                  FirstLabel(hosts::Site12Mirror3)};
    for (size_t k = 0; k < 3; ++k) {
        const std::string from = "http://" + labels[k];
        if (url.starts_with(from)) {
            ReplaceFirst(url, from, "http://" + labels[(k + 1) % 3]);
            return;
        }
    }
}

} // namespace

void Site12ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    CaseInsensitiveMatching(ctx, true);
    if (!FetchOnce(ctx, address, page, {.bodyStep = BodyStep::PlainUtf8}))
        return;
    DoubleQuotes(page);
    ReplaceAllIgnoringCase(page, "&amp;", "&");
    ReadHeader(ctx, "site12.headerA", page, {.state = 3, .date = 2});
    if (ctx.title().empty())
        ReadHeader(ctx, "site12.headerB", page, {.state = 3, .date = 2});

    SharedState& state = ctx.state();
    LoadPattern(ctx, "site12.chapter", page);
    MatchLoop(state.SharedMatcher, [&](Matcher& m) {
        const std::string name = Trim(m.match(3));
        if (name.empty())
            return;
        state.ChapterUrls.push_back(kPicture + "/Utility/" + Trim(m.match(1)) + "/#" + Trim(m.match(2)) + ".js");
        state.ChapterNames.push_back(name);
    });
    CaseInsensitiveMatching(ctx, false);
}

void Site12ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    Matcher& matcher = state.SharedMatcher;
    HttpClient& client = ctx.pageClient();

    CaseInsensitiveMatching(ctx, true);
    state.PageLinks.clear();
    // The reader page the script belongs to: ".../AllComic/Browser.html?c=<key 1>&v=<key 2>&p=1".
    std::string reader = chapterAddress;
    ReplaceFirst(reader, kPicture + "/Utility/", kPicture + "/AllComic/Browser.html?c=");
    ReplaceFirst(reader, "/#", "&v=");
    reader += "&p=1";
    ReplaceFirst(reader, ".js", "");
    client.setReferer(reader);

    std::string address = chapterAddress;
    ReplaceFirst(address, "#", "");
    std::string script;
    const FetchOptions fetch{.connection = Connection::Kept, .bodyStep = BodyStep::PlainUtf8, .afterFailure = NextMirror};
    if (FetchRetrying(ctx, address, script, fetch) != Fetched::Answered)
        return;
    DoubleQuotes(script);
    LoadPattern(ctx, "site12.picture", script);
    MatchLoop(matcher, [&](Matcher& m) { state.PageLinks.push_back(m.match(1)); });
    CaseInsensitiveMatching(ctx, false);
    client.setReferer("");
}
