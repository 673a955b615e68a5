// SPDX-License-Identifier: GPL-3.0-or-later
// Every site's row in one place: what the drivers, the deliveries and the front ends ask about a
// site code.
#pragma once

#include "analysis/siterow.h"

#include <string>
#include <vector>

// The rows of the groups in one list ordered by code. Throws std::logic_error naming the code
// when two rows share one: every code has exactly one row.
std::vector<SiteRow> GatherSites(const std::vector<const std::vector<SiteRow>*>& groups);
// Every row, ordered by code, one per code (GatherSites of every group).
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
