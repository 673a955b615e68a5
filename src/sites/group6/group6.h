// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 22 to 24: relay-named servers with two-picture pages, and one site's comic and
// collection sections.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 22 to 24.
const std::vector<SiteRow>& Group6Sites();

// Each site's row, from its own module: its example address, its two scrapers and its facts.
// The ListScrapers fill ChapterNames, ChapterUrls (newest first) and the info fields from an
// index address; a failed fetch leaves them as far as they were filled. The ChapterScrapers fill
// PageLinks, retrying failed requests until the operation ends. A damaged stored pattern throws
// PatternError; a number group that holds no number throws ConversionError.
SiteRow Site22Row();
SiteRow Site23Row();
SiteRow Site24Row();
