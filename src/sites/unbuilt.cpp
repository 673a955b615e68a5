// The rows of the sites still without scrapers. A site group that gets built takes its rows
// from here into its own module.
#include "sites/unbuilt.h"

#include "analysis/frame.h"
#include "text/gbksearch.h"

using std::string;

namespace {

void TrailingSlash(SiteSetup& setup)
{
    frame::EnsureTrailingSlash(setup.address);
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
        {.code = 25, .example = "http://www.comic25.test/html/1044/"},
        {.code = 26, .example = "http://www.comic26.test/comic/3013.html"},
        {.code = 27, .example = "http://www.comic27.test/comic/2204/", .setup = TrailingSlash,
         .listDeliveries = false},
        {.code = 28, .example = "http://www.comic28.test/manhua/871.html", .setup = Site28Setup,
         .titleIsCollection = true},
        {.code = 33, .example = "http://www.comic33.test/comic/18/"},
        {.code = 34, .example = "http://www.comic34.test/manhua/442/", .setup = TrailingSlash},
        {.code = 35, .example = "http://www.comic35.test/book/7710/", .titleIsCollection = true},
    };
    return rows;
}
