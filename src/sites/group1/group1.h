// SPDX-License-Identifier: GPL-3.0-or-later
// The scrapers of sites 3 to 6.
#pragma once

#include "analysis/siterow.h"

#include <string>
#include <vector>

// One row per site, 3 to 6.
const std::vector<SiteRow>& Group1Sites();

// "Cookie: ..." line of site 4's login, or "" when either text has 4 characters or fewer.
std::string Site4CookieLine(const std::string& uid, const std::string& upwd);

// ListScrapers fill ChapterNames, ChapterUrls (newest first) and the info fields from a comic's
// index address; a failed fetch leaves them as far as they were filled. ChapterScrapers fill
// PageLinks with one chapter's picture links and retry failed requests until CancelFlag is set.
// A damaged stored pattern throws PatternError; a page number that is not one throws ConversionError.
void Site3ListScraper(ScraperContext& ctx, const std::string& address);
void Site3ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress);
void Site4ListScraper(ScraperContext& ctx, const std::string& address);
void Site4ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress);
void Site5ListScraper(ScraperContext& ctx, const std::string& address);
void Site5ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress);
void Site6ListScraper(ScraperContext& ctx, const std::string& address);
void Site6ChapterScraper(ScraperContext& ctx, const std::string& chapterAddress);
