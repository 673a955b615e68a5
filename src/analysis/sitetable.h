// Recognising a comic site from the address the user pasted.
#pragma once

#include <string>
#include <vector>

struct SiteAlias {
    std::string from, to;
};
struct SiteRow {
    std::string fragment;
    int code;
};
struct SiteExample {
    int code;
    std::string address;
};

// The ten alias rewrites, in the order they are applied.
const std::vector<SiteAlias>& SiteAliases();
// The 48 (fragment, code) rows; every matching row overwrites the code, so the last one wins.
const std::vector<SiteRow>& SiteTable();
// One example index address per recognised code.
const std::vector<SiteExample>& SiteExamples();

// Lower-cases, trims and puts "http://" in front when missing.
std::string NormalizeAddress(const std::string& typed);
// Applies the alias rows in order (each replaces its first occurrence).
std::string ApplyAliases(const std::string& address);
// The code of the last matching row, -1 when none matches.
int RecognizeSite(const std::string& address);

// True for the sites whose title panel holds a gallery or collection name rather than the
// comic's title, so picture names and bookmarks do without it.
bool TitleIsCollectionName(int siteCode);
