// SPDX-License-Identifier: GPL-3.0-or-later
// The scrapers of sites 11 to 14.
#pragma once

#include "analysis/siterow.h"

#include <string>
#include <vector>

// One row per site, 11 to 14.
const std::vector<SiteRow>& Group3Sites();

// The two routines of a site. A ListScraper fills ChapterNames, ChapterUrls (newest first) and the
// info fields from an index address and leaves them as far as they were filled when a fetch
// fails; a ChapterScraper fills PageLinks and retries failed requests until CancelFlag is set.
// A damaged stored pattern throws PatternError.
using ListScraper = void(ScraperContext& ctx, const std::string& address);
using ChapterScraper = void(ScraperContext& ctx, const std::string& chapterAddress);

// Site 11: chapter pages reached directly or through the relay.
ListScraper Site11ListScraper;
ChapterScraper Site11ChapterScraper;
// Site 12: chapter scripts on a picture host with three mirrors.
ListScraper Site12ListScraper;
ChapterScraper Site12ChapterScraper;
// Site 13: a gallery of numbered pages. A picture count that is no number throws ConversionError.
ListScraper Site13ListScraper;
ChapterScraper Site13ChapterScraper;
// Site 14: picture servers and chapter XML from the relay. A server number that is no number
// throws ConversionError; without PictureServers a chapter has no links.
ListScraper Site14ListScraper;
ChapterScraper Site14ChapterScraper;
