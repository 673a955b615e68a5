// SPDX-License-Identifier: GPL-3.0-or-later
// The ComicInfo.xml that a chapter archive carries, so comic readers and servers know what it is.
#pragma once

#include <string>
#include <vector>

// What one chapter archive says of itself. Texts are the program's GBK texts.
struct ComicInfo {
    std::string series; // the comic's title
    std::string title;  // the chapter's name
    int number = 0;     // the chapter's place counting from the oldest, from 1
    int count = 0;      // the chapters the analysis listed
    std::string web;    // the comic's index address
    std::vector<long long> pageSizes; // bytes of each picture, in page order
};

// The document in UTF-8, its elements in the order the ComicInfo 2.0 schema wants. Texts are
// escaped, and characters XML cannot hold (control characters) are left out. Never fails.
std::string ComicInfoXml(const ComicInfo& info);
