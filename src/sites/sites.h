// Every site's row in one place: what the drivers, the deliveries and the front ends ask about a
// site code.
#pragma once

#include "analysis/siterow.h"

#include <string>
#include <vector>

// Every row, ordered by code.
const std::vector<SiteRow>& AllSites();
// The row of `code`; an empty row (no scrapers, plain facts) for a code no site has.
const SiteRow& FindSite(int code);

struct SiteExample {
    int code;
    std::string address;
};
// One example index address per recognised code.
std::vector<SiteExample> SiteExamples();

// Runs the set-up of site `code`: rewrites `address` as it needs and adds its header lines.
void PrepareSite(int code, std::string& address, bool telecom, const std::string& uid,
                 const std::string& upwd, std::vector<std::string>& headerLines);
