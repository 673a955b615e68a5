// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising a comic site from the address the user pasted.
#pragma once

#include <string>
#include <vector>

struct SiteAlias {
    std::string from, to;
};
struct SiteFragment {
    std::string fragment;
    int code;
};

// The ten alias rewrites, in the order they are applied.
const std::vector<SiteAlias>& SiteAliases();
// The 48 (fragment, code) rows; every matching row overwrites the code, so the last one wins.
const std::vector<SiteFragment>& SiteTable();

// Lower-cases, trims and puts "http://" in front when missing.
std::string NormalizeAddress(const std::string& typed);
// Applies the alias rows in order (each replaces its first occurrence).
std::string ApplyAliases(const std::string& address);
// The code of the last matching row, -1 when none matches.
int RecognizeSite(const std::string& address);

