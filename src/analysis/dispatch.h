// The scrapers of every site code, in one table.
#pragma once

#include <string>

class ScraperContext;

using ListScraperFn = void (*)(ScraperContext& ctx, const std::string& address);
using ChapterScraperFn = void (*)(ScraperContext& ctx, const std::string& chapterAddress);

// nullptr for codes without a scraper.
ListScraperFn FindListScraper(int code);
// nullptr for codes without a scraper; site 24 uses the chapter scraper of site 23.
ChapterScraperFn FindChapterScraper(int code);
