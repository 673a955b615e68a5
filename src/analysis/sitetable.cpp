// The alias rows, the site table and the examples, all built from the one host table.
#include "analysis/sitetable.h"

#include "analysis/hosts.h"
#include "text/asciicase.h"
#include "text/replace.h"
#include "text/trim.h"

using std::string;

namespace {

string Http(const char* host)
{
    return string("http://") + host;
}

} // namespace

const std::vector<SiteAlias>& SiteAliases()
{
    using namespace hosts;
    // Built once. ApplyAliases walks these rows in order, each replacing only its first match, so
    // a row's output is seen only by the rows after it. An address turned into Site14Main by the
    // Site14Domain row is not moved on by the first row, and one moved from Site14OldDomain to
    // Site14Domain is not moved on to Site14Main.
    static const std::vector<SiteAlias> rows = {
        {Http(Site14Main), Http(Site22Alternative)},
        {Site4OldHost, Site4Main1},
        {Site4Domain1, Site4Domain2},
        {Http(Site8Domain) + "/", Http(Site8Main) + "/"},
        {Site5OldDomain, Site5Domain},
        {Http(Site25Domain) + "/", Http(Site25Main) + "/"},
        {Http(Site14Domain), Http(Site14Main)},
        {Http(Site22Doubled), Http(Site22Single)},
        {Site14OldDomain, Site14Domain},
        {Site31Old, Site31Main},
    };
    return rows;
}

const std::vector<SiteRow>& SiteTable()
{
    using namespace hosts;
    // Each row pairs an address fragment with a site code, and several rows may share a code for
    // different hosts. Fragments built with string() instead of Http() carry no scheme, so they
    // match wherever that text occurs in the address. RecognizeSite keeps the last row that
    // matches, so when two fragments both occur, the lower row decides the code.
    static const std::vector<SiteRow> rows = {
        {Http(Site0Main) + "/specialdispatch.do?specialid=", 0},
        {Http(Site1Main) + "/caricature/", 1},
        {Http(Site2Host1) + "/softview/", 2},
        {Http(Site2Host2) + "/softview/", 2},
        {Http(Site3Second) + "/book/", 3},
        {Http(Site3Main) + "/", 3},
        {string(Site4Domain1) + "/type.aspx", 4},
        {string(Site4Domain2) + "/type.aspx", 4},
        {Http(Site5Main) + "/", 5},
        {string(Site6Domain) + "/", 6},
        {Http(Site7Main) + "/list/", 7},
        {Http(Site8Main) + "/html/", 8},
        {Http(Site9Main) + "/", 9},
        {string(Site10Domain) + "/comiclist/", 10},
        {Http(Site10Second) + "/comiclist/", 10},
        {Http(Site11Main) + "/", 11},
        {Http(Site12Main) + "/html/", 12},
        {Http(Site13Main) + "/", 13},
        {string(Site14Domain) + "/comic/", 14},
        {string(Site15Domain1) + "/book/", 15},
        {string(Site15Domain2) + "/book/", 15},
        {Http(Site16Main) + "/comic/", 16},
        {Http(Site17Host1) + "/type", 17},
        {Http(Site17Host2) + "/type", 17},
        {Http(Site17Host3) + "/type", 17},
        {Http(Site17Host4) + "/type", 17},
        {string(Site18Domain) + "/comiclist/", 18},
        {Http(Site19Main) + "/go/", 19},
        {string(Site20Domain) + "/comics/showcomic", 20},
        {string(Site21Domain) + "/ecms/pic/", 21},
        {string(Site21Domain) + "/ecms/dmzb/", 21},
        {string(Site22Domain1) + "/", 22},
        {string(Site22Domain2) + "/", 22},
        {string(Site22Domain3) + "/", 22},
        {string(Site22Domain4) + "/", 22},
        {string(Site23Domain) + "/book", 23},
        {string(Site23Domain) + "/collection", 24},
        {Http(Site25Main) + "/html/", 25},
        {Http(Site26Main) + "/", 26},
        {Http(Site27Main) + "/", 27},
        {Http(Site28Main) + "/", 28},
        {Http(Site29Main) + "/comic/", 29},
        {string(Site30Domain) + "/manhua/", 30},
        {Http(Site31Main) + "/comic/", 31},
        {Http(Site32Main) + "/online/b", 32},
        {Http(Site33Main) + "/", 33},
        {Http(Site34Main) + "/", 34},
        {string(".") + Site35Domain + "/", 35},
    };
    return rows;
}

const std::vector<SiteExample>& SiteExamples()
{
    // One example per code, 0 through 35 in order, all on .test hosts; only the code and the text
    // are stored.
    static const std::vector<SiteExample> rows = {
        {0, "http://special.dongman0.test/specialdispatch.do?specialid=12"},
        {1, "http://comic.kandian1.test/caricature/4411/"},
        {2, "http://soft.xiazai2.test/softview/77.html"},
        {3, "http://www.manhua3.test/comic/hero/"},
        {4, "http://www.comic4b.test/type.aspx?id=3"},
        {5, "http://www.manhua5.test/comic/1205/"},
        {6, "http://www.comic6.test/comic/88/"},
        {7, "http://www.list7.test/list/12.html"},
        {8, "http://www.comic8.test/html/4501/"},
        {9, "http://www.manga9.test/manhua/2211.htm"},
        {10, "http://www.comic10.test/comiclist/312/"},
        {11, "http://www.manhua11.test/comic/7001/"},
        {12, "http://www.comic12.test/html/5531/"},
        {13, "http://www.gallery13.test/g/1442/"},
        {14, "http://comic14.test/comic/9911/"},
        {15, "http://www.comic15a.test/book/2314/"},
        {16, "http://www.comic16.test/comic/3310/"},
        {17, "http://www.comic17a.test/type/1871.html"},
        {18, "http://www.comic18.test/comiclist/612/"},
        {19, "http://www.comic19.test/go/list_331.html"},
        {20, "http://www.comic20.test/comics/showcomic.asp?id=91"},
        {21, "http://www.comic21.test/ecms/pic/1191/"},
        {22, "http://www.comic22.test/manhua/5124/"},
        {23, "http://www.comic23.test/book/4410"},
        {24, "http://www.comic23.test/collection/detail/5512"},
        {25, "http://www.comic25.test/html/1044/"},
        {26, "http://www.comic26.test/comic/3013.html"},
        {27, "http://www.comic27.test/comic/2204/"},
        {28, "http://www.comic28.test/manhua/871.html"},
        {29, "http://www.comic29.test/comic/4417/"},
        {30, "http://www.comic30.test/manhua/ff/"},
        {31, "http://www.comic31.test/comic/3128/"},
        {32, "http://www.comic32.test/online/b3377.html"},
        {33, "http://www.comic33.test/comic/18/"},
        {34, "http://www.comic34.test/manhua/442/"},
        {35, "http://www.comic35.test/book/7710/"},
    };
    return rows;
}

string NormalizeAddress(const string& typed)
{
    string address = Trim(AsciiLower(typed));
    if (address.rfind("http://", 0) != 0)
        address = "http://" + address;
    return address;
}

string ApplyAliases(const string& address)
{
    string result = address;
    // A single pass over the alias rows with no repeat, so the result depends on row order.
    for (const SiteAlias& alias : SiteAliases())
        ReplaceFirst(result, alias.from, alias.to);
    return result;
}

int RecognizeSite(const string& address)
{
    int code = -1;
    // Every row is tested with no early exit, so the last match wins; the result is -1 when no
    // fragment occurs.
    for (const SiteRow& row : SiteTable()) {
        if (address.find(row.fragment) != string::npos)
            code = row.code;
    }
    return code;
}

bool TitleIsCollectionName(int siteCode)
{
    // Only codes 13, 21, 24, 28 and 35 return true; every other code, including -1, returns false.
    switch (siteCode) {
    case 13: case 21: case 24: case 28: case 35:
        return true;
    default:
        return false;
    }
}
