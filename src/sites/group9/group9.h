// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 33 to 35: computed ".pic" files, a Base64 block, and a gallery walked page by page.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 33 to 35.
const std::vector<SiteRow>& Group9Sites();

// Each site's row, from its own module. The ListScrapers fill ChapterNames, ChapterUrls (newest
// first) and the info fields from an index address; a failed fetch leaves them as far as they
// were filled. The ChapterScrapers fill PageLinks, retrying failed requests until the operation
// ends. A damaged stored pattern throws PatternError; a page count that is no number throws
// ConversionError.
SiteRow Site33Row();
SiteRow Site34Row();
SiteRow Site35Row();
