// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide state of an analysis, one instance owned by the window and passed by reference.
#pragma once

#include "analysis/chapterrecord.h"
#include "platform/matcher.h"

#include <atomic>
#include <string>
#include <vector>

// All texts are GBK byte strings.
struct SharedState {
    // The one matcher of the scrapers; its case-insensitive switch is left off between users.
    Matcher SharedMatcher;
    // Site of the current analysis; -1 = not recognised, 0 before the first analysis.
    int SiteCode = 0;
    // Stop request for every loop: set once when the window closes, never cleared. Atomic
    // because the downloader's thread reads it too.
    std::atomic<bool> CancelFlag{false};
    // The stop command: the running operation ends at its next test point while the window stays.
    // Cleared when the next operation begins.
    std::atomic<bool> StopRequested{false};

    // The test every loop makes: the window is closing or the user stopped the operation.
    bool Ending() const { return CancelFlag || StopRequested; }
    // Key text of the pattern cipher (a setting; its default is the built-in value).
    std::string KeyText = INKREEL_KEY_TEXT;

    TextList ChapterNames; // newest first
    TextList ChapterUrls;  // parallel to ChapterNames
    TextList PageLinks;    // picture links of one chapter
    TextList AllLinks;     // link lines of every ticked chapter, the lines of CollectedChapters
    // One record per ticked chapter, oldest first: the input of every delivery.
    ChapterRecords CollectedChapters;
    // Empties AllLinks and CollectedChapters: a delivery is done with them.
    void ClearCollected()
    {
        AllLinks.clear();
        CollectedChapters.clear();
    }
    // Picture-server prefixes a list scraper leaves for its chapter scraper; kept until a site
    // that uses them analyses again.
    TextList PictureServers;

    std::string LastUrl;    // trimmed address of the analysis that stands; "" when none
    std::string CtcPrefix;  // telecom picture-server prefix of the current chapter
    std::string CncPrefix;  // netcom picture-server prefix of the current chapter
    std::string CtcServer;  // kept once fetched
    std::string CncServer;
    std::string PictureCookie;
    // Referer a chapter scraper leaves for its pictures; "" sends LastUrl.
    std::string PictureReferer;
    // Referer of site 8's chapter pages, left by its list scraper; kept for the rest of the run.
    std::string Site8Referer;
    std::string Site5PictureServer;
    std::string Site5HostPrefix;
    // The "|"-separated picture-server prefixes of the site that computes its picture addresses,
    // left by its list scraper; kept for the rest of the run.
    std::string PictureServerText;
    bool InFavorites = false;
};
