// SPDX-License-Identifier: GPL-3.0-or-later
// The chapter scraper sites 23 and 24 share: both sections of the site name a chapter's pictures
// on one page.
#pragma once

#include "analysis/siterow.h"

#include <string>

// Fills PageLinks with the pictures the chapter page names, under the folder it names or, when
// it names none, the full-size folder of the section SiteCode says (23: comic books, 24:
// collections). A reduced folder ("/s3/") becomes the full-size one. Retries the page until the
// operation ends; a page answered 404 gives no links.
void SectionChapterScraper(ScraperContext& ctx, const std::string& chapterAddress);
