// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 18 to 21, whose chapters are walked page by page.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 18 to 21.
const std::vector<SiteRow>& Group5Sites();

// Each site's row, from its own module: its example address, its two scrapers and its facts.
// The ListScrapers fill ChapterNames, ChapterUrls (newest first) and the info fields from a
// comic's index address; a failed fetch leaves them as far as they were filled. The
// ChapterScrapers walk a chapter's numbered pages into PageLinks, retrying failed requests until
// CancelFlag is set. A damaged stored pattern throws PatternError; a page count that is not a
// number throws ConversionError.
SiteRow Site18Row();
SiteRow Site19Row();
SiteRow Site20Row();
SiteRow Site21Row();
