// SPDX-License-Identifier: GPL-3.0-or-later
// What a site says about itself: its two scrapers and every fact in which it differs from the
// others. Each site group exports one row per site; every reader asks the row, never the code.
#pragma once

#include <string>
#include <vector>

class ScraperContext;

// Fills ChapterNames, ChapterUrls (newest first) and the info fields from a comic's index
// address; a failed fetch leaves them as far as they were filled.
using ListScraperFn = void (*)(ScraperContext& ctx, const std::string& address);
// Fills PageLinks with one chapter's picture links; retries failed requests until CancelFlag.
using ChapterScraperFn = void (*)(ScraperContext& ctx, const std::string& chapterAddress);

// What a site's set-up may read and change before its list scraper runs.
struct SiteSetup {
    std::string& address;
    bool telecom;
    const std::string& uid;
    const std::string& upwd;
    std::vector<std::string>& headerLines;
};
using SiteSetupFn = void (*)(SiteSetup& setup);
// The login header line a site's chapter pages need, "" when the login is not usable.
using LoginHeaderFn = std::string (*)(const std::string& uid, const std::string& upwd);

struct SiteRow {
    int code = -1;
    // An index address of the site; the sample sites serve it.
    const char* example = "";
    ListScraperFn list = nullptr;
    ChapterScraperFn chapter = nullptr;
    SiteSetupFn setup = nullptr;
    // Sent before the link collection's chapter pages (a login cookie).
    LoginHeaderFn loginHeader = nullptr;
    // The title panel names a gallery or collection, so picture names and bookmarks do without it.
    bool titleIsCollection = false;
    // List files, the clipboard and FlashGet work with the site's links (the others always do).
    bool listDeliveries = true;
    // Redirects the built-in downloader follows for one picture.
    int pictureRedirects = 0;
};
