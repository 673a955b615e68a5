// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 3 to 6: their scrapers, the site-4 login and line hosts, site 5's addresses
// and picture redirects.
#include "sites/group1/group1.h"

#include "analysis/frame.h"
#include "analysis/hosts.h"
#include "crypto/md5.h"
#include "text/gbksearch.h"
#include "text/replace.h"

namespace {

// Rewrites only the first occurrence of each listed host, so an address holding one of them lands
// on the chosen line's host. Hosts ending in 1 map to the line's first host and those ending in 2
// to its second. On the telecom line, Site4Main1 and Site4Main2 are the targets.
void Site4Line(std::string& address, bool telecom)
{
    using namespace hosts;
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

// The cookie header is added only when both credentials pass Site4CookieLine's length test; the
// address is moved onto the chosen line either way.
void Site4Setup(SiteSetup& setup)
{
    const std::string cookie = Site4CookieLine(setup.uid, setup.upwd);
    if (!cookie.empty())
        setup.headerLines.push_back(cookie);
    Site4Line(setup.address, setup.telecom);
}

void Site5Setup(SiteSetup& setup)
{
    // An address such as ".../comic/1205" is given a trailing slash, while one naming an "index"
    // page is left as it is.
    if (!GbkContains(setup.address, "index"))
        frame::EnsureTrailingSlash(setup.address);
}

} // namespace

std::string Site4CookieLine(const std::string& uid, const std::string& upwd)
{
    // Sizes are byte counts, so "abcd" (4) yields "" but "abcde" (5) passes.
    if (uid.size() <= 4 || upwd.size() <= 4)
        return "";
    // The uid is sent as given; the password only as its MD5 hex digest.
    return "Cookie: bhfmju=Name=" + uid + "&Pw=" + Md5Hex(upwd);
}

const std::vector<SiteRow>& Group1Sites()
{
    // The static vector is built once, on the first call, so the returned reference stays valid
    // for the whole run.
    static const std::vector<SiteRow> rows = {
        {.code = 3, .example = "http://www.manhua3.test/comic/hero/", .list = Site3ListScraper,
         .chapter = Site3ChapterScraper},
        {.code = 4, .example = "http://www.comic4b.test/type.aspx?id=3", .list = Site4ListScraper,
         .chapter = Site4ChapterScraper, .setup = Site4Setup, .loginHeader = Site4CookieLine},
        {.code = 5, .example = "http://www.manhua5.test/comic/1205/", .list = Site5ListScraper,
         .chapter = Site5ChapterScraper, .setup = Site5Setup, .pictureRedirects = 2},
        {.code = 6, .example = "http://www.comic6.test/comic/88/", .list = Site6ListScraper,
         .chapter = Site6ChapterScraper},
    };
    return rows;
}
