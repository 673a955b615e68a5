// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 8 to 10: one row each, and the site-8 steps that tests read on their own.
#pragma once

#include "analysis/siterow.h"

#include <string>
#include <vector>

// One row per site, 8 to 10. Their scrapers fill the lists as every site's do; a damaged stored
// pattern throws PatternError, a page count that is not a number ConversionError.
const std::vector<SiteRow>& Group2Sites();
SiteRow Site8Row();
SiteRow Site9Row();
SiteRow Site10Row();

// Asks `address` with `referer` and the cookies of `jar` ("name=value;" items), and returns the
// jar extended by the cookies the answer sets, in the order they come; a cookie the jar already
// holds, or one without ";", adds nothing. A request that fails is not asked again. Leaves no
// custom header lines on the page client.
std::string GatherCookies(ScraperContext& ctx, const std::string& address, const std::string& referer,
                          std::string jar);

// The text of a site-8 chapter: its page, the "?p=" pages and everything they link to on the
// site, gathered as the chapter scraper reads it (quotes and escapes taken out). Requests that
// fail are asked again until CancelFlag, but for a 404, which skips the address.
std::string Site8ChapterText(ScraperContext& ctx, const std::string& chapterAddress);
