// SPDX-License-Identifier: GPL-3.0-or-later
// Site 24: the site's picture collections. A collection's page lives in one of three image
// folders of the picture host and is the only chapter; its pictures are read as site 23's.
#include "sites/group6/group6.h"
#include "sites/group6/sectionpictures.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbk.h"
#include "text/gbksearch.h"
#include "text/replace.h"
#include "text/trim.h"

#include <algorithm>

using std::string;
using namespace frame;

namespace {

// A collection's detail address becomes its page on the picture host, in image folder "/2/".
void Setup(SiteSetup& setup)
{
    string& address = setup.address;
    const string detail = "/collection/detail/";
    const size_t at = GbkFind(address, detail);
    if (at == kGbkNotFound || at == 0)
        return;
    ReplaceFirst(address, string("http://") + hosts::Site23Main + detail,
                 string("http://") + hosts::Site24Picture + "/collections/2/");
    ReplaceFirst(address, "/page:", ".html?");
    if (!GbkContains(address, ".html"))
        address += ".html";
}

// The address in folders "/2/", "/1/" and "/3/" in turn; an address that names none of them is
// asked for once.
TextList FolderAddresses(const string& address)
{
    TextList addresses = {address};
    string other = address;
    ReplaceFirst(other, "/2/", "/1/");
    addresses.push_back(other);
    ReplaceFirst(other, "/1/", "/3/");
    addresses.push_back(other);
    TextList distinct;
    for (const string& each : addresses) {
        if (std::find(distinct.begin(), distinct.end(), each) == distinct.end())
            distinct.push_back(each);
    }
    return distinct;
}

void ListCollection(ScraperContext& ctx, const string& address)
{
    SharedState& state = ctx.state();
    const TextList addresses = FolderAddresses(address);
    string page;
    // Each folder tried is shown, so the one that answered stands as the analysed address.
    const int answered = FetchOnceFromFirst(ctx, addresses, page, {.bodyStep = BodyStep::PlainUtf8, .doubleQuotes = true},
                                            [&](const string& tried) { ctx.setUrlText(tried); });
    if (answered < 0)
        return;
    if (!MatchOnce(ctx, "site24.collection", page))
        return;
    InfoFields(ctx, Gbk("迅雷图集"), Gbk("未知"), Gbk("未知"));
    state.ChapterNames.push_back(Trim(state.SharedMatcher.match(1)));
    state.ChapterUrls.push_back(Trim(addresses[static_cast<size_t>(answered)]));
}

void ListScraper(ScraperContext& ctx, const string& address)
{
    // Switched off again however the listing ends, three failed fetches included.
    CaseInsensitiveMatching(ctx, true);
    ListCollection(ctx, address);
    CaseInsensitiveMatching(ctx, false);
}

} // namespace

SiteRow Site24Row()
{
    // The title names the collections, not the collection.
    return {.code = 24, .example = "http://www.comic23.test/collection/detail/5512", .list = ListScraper,
            .chapter = SectionChapterScraper, .setup = Setup, .titleIsCollection = true};
}
