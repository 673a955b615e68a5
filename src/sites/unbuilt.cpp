// The rows of the sites still without scrapers. A site group that gets built takes its rows
// from here into its own module.
#include "sites/unbuilt.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "text/gbksearch.h"
#include "text/replace.h"

using std::string;

namespace {

void TrailingSlash(SiteSetup& setup)
{
    frame::EnsureTrailingSlash(setup.address);
}

// A collection's page of site 23 is read from the picture host's collection list.
void Site24Setup(SiteSetup& setup)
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

void Site28Setup(SiteSetup& setup)
{
    const size_t hash = GbkFind(setup.address, "#");
    if (hash != kGbkNotFound && hash > 0)
        setup.address.resize(hash);
}

} // namespace

const std::vector<SiteRow>& UnbuiltSites()
{
    static const std::vector<SiteRow> rows = {
        {.code = 0, .example = "http://special.dongman0.test/specialdispatch.do?specialid=12"},
        {.code = 1, .example = "http://comic.kandian1.test/caricature/4411/"},
        {.code = 2, .example = "http://soft.xiazai2.test/softview/77.html"},
        {.code = 7, .example = "http://www.list7.test/list/12.html"},
        {.code = 22, .example = "http://www.comic22.test/manhua/5124/"},
        {.code = 23, .example = "http://www.comic23.test/book/4410"},
        // Shares site 23's chapter scraper once that is built.
        {.code = 24, .example = "http://www.comic23.test/collection/detail/5512", .setup = Site24Setup,
         .titleIsCollection = true},
        {.code = 25, .example = "http://www.comic25.test/html/1044/"},
        {.code = 26, .example = "http://www.comic26.test/comic/3013.html"},
        {.code = 27, .example = "http://www.comic27.test/comic/2204/", .setup = TrailingSlash,
         .listDeliveries = false},
        {.code = 28, .example = "http://www.comic28.test/manhua/871.html", .setup = Site28Setup,
         .titleIsCollection = true},
        {.code = 29, .example = "http://www.comic29.test/comic/4417/", .setup = TrailingSlash},
        {.code = 30, .example = "http://www.comic30.test/manhua/ff/", .setup = TrailingSlash},
        {.code = 31, .example = "http://www.comic31.test/comic/3128/"},
        {.code = 32, .example = "http://www.comic32.test/online/b3377.html"},
    };
    return rows;
}
