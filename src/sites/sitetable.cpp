// SPDX-License-Identifier: GPL-3.0-or-later
// The alias rows and the site table, built from the one host table.
#include "sites/sitetable.h"

#include "analysis/hosts.h"
#include "text/asciicase.h"
#include "text/replace.h"
#include "text/trim.h"

using std::string;

namespace {

// Prepends the plain http scheme to a host name taken from the host table.
string Http(const char* host)
{
    return string("http://") + host;
}

} // namespace

const std::vector<SiteAlias>& SiteAliases()
{
    using namespace hosts;
    // ApplyAliases runs these rows once, top to bottom, so a row's output is rewritten only by the
    // rows below it. For example, an address moved to Site14Domain by the ninth row is not carried
    // on to Site14Main by the seventh row in the same pass.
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

const std::vector<SiteFragment>& SiteTable()
{
    using namespace hosts;
    // RecognizeSite tests every row and keeps the last one whose fragment occurs anywhere in the
    // address, so when two fragments both match, the lower row decides. Rows built with string()
    // carry no scheme and match the domain under any host in front of it, as the last row's "." +
    // domain + "/" does.
    static const std::vector<SiteFragment> rows = {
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
    for (const SiteAlias& alias : SiteAliases())
        ReplaceFirst(result, alias.from, alias.to);
    return result;
}

int RecognizeSite(const string& address)
{
    // Stays -1 when no fragment occurs in the address; the loop does not stop at a match.
    int code = -1;
    for (const SiteFragment& row : SiteTable()) {
        if (address.find(row.fragment) != string::npos)
            code = row.code;
    }
    return code;
}
