// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of every site group, gathered.
#include "sites/sites.h"

#include "sites/group1/group1.h"
#include "sites/group2/group2.h"
#include "sites/group3/group3.h"
#include "sites/group4/group4.h"
#include "sites/group5/group5.h"
#include "sites/group6/group6.h"
#include "sites/group7/group7.h"
#include "sites/group8/group8.h"
#include "sites/group9/group9.h"
#include "sites/unbuilt.h"

#include <algorithm>
#include <stdexcept>
#include <string>

std::vector<SiteRow> GatherSites(const std::vector<const std::vector<SiteRow>*>& groups)
{
    std::vector<SiteRow> all;
    for (const std::vector<SiteRow>* group : groups)
        all.insert(all.end(), group->begin(), group->end());
    // Sorting first puts the rows of one code side by side, so comparing neighbours finds every
    // duplicate: codes 26, 3, 26 become 3, 26, 26, and the pair at 26 is caught. The sort is
    // stable, so equal codes keep their group order.
    std::stable_sort(all.begin(), all.end(), [](const SiteRow& a, const SiteRow& b) { return a.code < b.code; });
    // A second row of a code (one left behind among the unbuilt sites) would shadow the other.
    const auto twice = std::adjacent_find(all.begin(), all.end(),
                                          [](const SiteRow& a, const SiteRow& b) { return a.code == b.code; });
    if (twice != all.end())
        throw std::logic_error("site " + std::to_string(twice->code) + " has more than one row");
    return all;
}

const std::vector<SiteRow>& AllSites()
{
    // Built on the first call. If GatherSites throws here, the static stays uninitialised and the
    // next call tries again, throwing the same error while the groups still clash.
    static const std::vector<SiteRow> rows = GatherSites(
        {&Group1Sites(), &Group2Sites(), &Group3Sites(), &Group4Sites(), &Group5Sites(), &Group6Sites(), &Group7Sites(), &Group8Sites(), &Group9Sites(), &UnbuiltSites()});
    return rows;
}

const SiteRow& FindSite(int code)
{
    // Returned by reference for codes that no site has, so it must outlive every caller; being
    // static gives it the program's lifetime.
    static const SiteRow none;
    for (const SiteRow& row : AllSites()) {
        if (row.code == code)
            return row;
    }
    return none;
}

std::vector<SiteExample> SiteExamples()
{
    std::vector<SiteExample> examples;
    for (const SiteRow& row : AllSites())
        examples.push_back({row.code, row.example});
    return examples;
}

void PrepareSite(int code, std::string& address, bool telecom, const std::string& uid,
                 const std::string& upwd, std::vector<std::string>& headerLines)
{
    SiteSetup setup{address, telecom, uid, upwd, headerLines};
    // For a site with no set-up function, the call does nothing.
    if (const SiteSetupFn fn = FindSite(code).setup)
        fn(setup);
}
