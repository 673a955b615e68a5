// SPDX-License-Identifier: GPL-3.0-or-later
// The sites 25 to 28: guessed picture names, scrambled paths, script files and a gallery.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per site, 25 to 28.
const std::vector<SiteRow>& Group7Sites();

// Each site's row, from its own module. The ListScrapers fill ChapterNames, ChapterUrls (newest
// first) and the info fields from a comic's index address; a failed fetch leaves them as far as
// they were filled. The ChapterScrapers fill PageLinks, retrying failed requests until the
// operation ends. A damaged stored pattern throws PatternError; a number group that holds no
// number throws ConversionError.
SiteRow Site25Row();
SiteRow Site26Row();
SiteRow Site27Row();
SiteRow Site28Row();
