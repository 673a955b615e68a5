// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli sites: every site code with its hosts, example address and whether it has scrapers.
#include "cli/commands.h"
#include "cli/output.h"
#include "sites/sites.h"
#include "sites/sitetable.h"

#include <algorithm>

namespace {

// The host of a recognition fragment: "http://" + host + path, a bare domain + path, or "." +
// domain + "/".
std::string FragmentHost(const std::string& fragment)
{
    std::string rest = fragment;
    if (rest.rfind("http://", 0) == 0)
        rest.erase(0, 7);
    else if (rest.rfind('.', 0) == 0)
        rest.erase(0, 1);
    return rest.substr(0, rest.find('/'));
}

// The hosts and domains the recognition table knows a code by, in table order.
std::vector<std::string> HostsOf(int code)
{
    std::vector<std::string> hosts;
    for (const SiteFragment& row : SiteTable()) {
        const std::string host = FragmentHost(row.fragment);
        if (row.code == code && std::find(hosts.begin(), hosts.end(), host) == hosts.end())
            hosts.push_back(host);
    }
    return hosts;
}

} // namespace

int SitesCommand(const CommandOptions& options)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const SiteRow& site : AllSites()) {
        const bool scrapers = site.list && site.chapter;
        const std::vector<std::string> hosts = HostsOf(site.code);
        if (options.json) {
            rows.push_back({{"code", site.code}, {"hosts", hosts}, {"example", site.example}, {"scrapers", scrapers}});
            continue;
        }
        std::string joined;
        for (const std::string& host : hosts)
            joined += (joined.empty() ? "" : ",") + host;
        PrintOut(std::to_string(site.code) + "\t" + joined + "\t" + site.example + "\t" +
                 (scrapers ? "scrapers" : "no scrapers"));
    }
    if (options.json)
        PrintJson(rows);
    return 0;
}
