// SPDX-License-Identifier: GPL-3.0-or-later
// Site 28: a picture gallery. The analysed page is its only chapter; its thumbnails name the
// pictures, which want the gallery as their Referer.
#include "sites/group7/group7.h"

#include "analysis/frame.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"

using namespace frame;

namespace {

void ListScraper(ScraperContext& ctx, const std::string& address)
{
    std::string page;
    if (!FetchOnce(ctx, address, page))
        return;
    ListGallery(ctx, {.pagePattern = "site28.gallery", .dateGroup = 0, .collection = Gbk("太平洋图库")}, address, page);
}

void ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress)
{
    SharedState& state = ctx.state();
    HttpClient& client = ctx.pageClient();
    state.PageLinks.clear();
    client.setReferer(chapterAddress);
    std::string page;
    if (!FetchRetrying(ctx, chapterAddress, page, {.connection = Connection::Kept}))
        return;
    // Thumbnail names become picture names.
    ReplaceAll(page, "_thumb", "");
    LoadPattern(ctx, "site28.picture", page);
    MatchLoop(state.SharedMatcher, [&](Matcher& m) { state.PageLinks.push_back(m.match(1)); });
    client.setReferer("");
}

// The address is the gallery without the part after "#".
void Setup(SiteSetup& setup)
{
    const size_t hash = GbkFind(setup.address, "#");
    if (hash != kGbkNotFound && hash > 0)
        setup.address.resize(hash);
}

} // namespace

SiteRow Site28Row()
{
    // The title names the gallery site, not the gallery.
    return {.code = 28, .example = "http://www.comic28.test/manhua/871.html", .list = ListScraper,
            .chapter = ChapterScraper, .setup = Setup, .titleIsCollection = true};
}
