// Site-specific rewrites made before a site's list scraper runs.
#include "analysis/sitesetup.h"

#include "analysis/hosts.h"
#include "crypto/md5.h"
#include "text/replace.h"

using std::string;

namespace {

void EnsureTrailingSlash(string& address)
{
    // An empty address becomes "/".
    if (address.empty() || address.back() != '/')
        address += '/';
}

void Site4Line(string& address, bool telecom)
{
    using namespace hosts;
    // Netcom moves the listed hosts onto the two netcom hosts; telecom moves them onto the two
    // main hosts. ReplaceFirst changes only the first occurrence of each host, taken in list
    // order.
    if (!telecom) {
        for (const char* host : {Site4Partner1, Site4Main1, Site4Telecom1, Site4Numbered1})
            ReplaceFirst(address, host, Site4Netcom1);
        for (const char* host : {Site4Numbered2, Site4Main2})
            ReplaceFirst(address, host, Site4Netcom2);
    } else {
        for (const char* host : {Site4Partner1, Site4Netcom1, Site4Telecom1, Site4Numbered1})
            ReplaceFirst(address, host, Site4Main1);
        for (const char* host : {Site4Netcom2, Site4Telecom2, Site4Numbered2})
            ReplaceFirst(address, host, Site4Main2);
    }
}

void Site24Collection(string& address)
{
    const string detail = "/collection/detail/";
    const size_t at = address.find(detail);
    // Addresses without "/collection/detail/", or starting with it, are left unchanged.
    if (at == string::npos || at == 0)
        return;
    ReplaceFirst(address, string("http://") + hosts::Site23Main + detail,
                 string("http://") + hosts::Site24Picture + "/collections/2/");
    // A paging suffix "/page:3" turns into the query ".html?3", and then no further ".html" is
    // added.
    ReplaceFirst(address, "/page:", ".html?");
    if (address.find(".html") == string::npos)
        address += ".html";
}

} // namespace

string Site4CookieLine(const string& uid, const string& upwd)
{
    // The lengths are byte counts of the texts, so both need at least 5 bytes; the user name is
    // sent as typed and the password only as its MD5 hex.
    if (uid.size() <= 4 || upwd.size() <= 4)
        return "";
    return "Cookie: bhfmju=Name=" + uid + "&Pw=" + Md5Hex(upwd);
}

void PrepareSite(int code, string& address, bool telecom, const string& uid, const string& upwd,
                 std::vector<string>& headerLines)
{
    // Codes without a case leave the address and the header lines untouched.
    switch (code) {
    case 4: {
        const string cookie = Site4CookieLine(uid, upwd);
        if (!cookie.empty())
            headerLines.push_back(cookie);
        Site4Line(address, telecom);
        break;
    }
    case 5:
        // Site 5 addresses that contain "index" keep their ending; all others get a trailing "/".
        if (address.find("index") == string::npos)
            EnsureTrailingSlash(address);
        break;
    case 8: case 12: case 16: case 27: case 29: case 30: case 34:
        EnsureTrailingSlash(address);
        break;
    case 15:
        ReplaceAll(address, "index.htm", "");
        EnsureTrailingSlash(address);
        break;
    case 17:
        // Every "._" becomes "_".
        ReplaceAll(address, "._", "_");
        break;
    case 24:
        Site24Collection(address);
        break;
    case 28: {
        const size_t hash = address.find('#');
        // Cuts at the first '#'; a '#' at position 0 leaves the address whole.
        if (hash != string::npos && hash > 0)
            address.resize(hash);
        break;
    }
    default:
        break;
    }
}
