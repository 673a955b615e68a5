// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 29 to 32: three that read a whole chapter from one request, and one that walks it.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 29 to 32.
const std::vector<SiteRow>& Group8Sites();

// Each site's row, from its own module: its example address, its two scrapers and its facts.
// The ListScrapers fill ChapterNames, ChapterUrls (newest first, every address whole) and the
// info fields from a comic's index address; a failed fetch leaves them as far as they were
// filled. The ChapterScrapers fill PageLinks with one chapter's pictures, retrying failed
// requests until the operation ends. A damaged stored pattern throws PatternError; a count that
// is not a number throws ConversionError.
SiteRow Site29Row();
SiteRow Site30Row();
SiteRow Site31Row();
SiteRow Site32Row();
