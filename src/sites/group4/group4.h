// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 15 to 17, whose chapter pages name a picture prefix or let the addresses be computed.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 15 to 17.
const std::vector<SiteRow>& Group4Sites();

// Each site's row, from its own module. The ListScrapers fill ChapterNames, ChapterUrls and the
// info fields from a comic's index address; a failed fetch leaves them as far as they were
// filled. The ChapterScrapers fill PageLinks, retrying failed requests until the operation ends.
// A damaged stored pattern throws PatternError; a number group that holds no number throws
// ConversionError.
SiteRow Site15Row();
SiteRow Site16Row();
SiteRow Site17Row();
