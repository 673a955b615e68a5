// SPDX-License-Identifier: GPL-3.0-or-later
// What sites 18, 19 and 32 share: an index with one header and its chapters in page order (18
// and 19), and chapter pages that each name one picture and the chapter's page count.
#pragma once

#include "analysis/frame.h"

#include <functional>
#include <string>
#include <string_view>

class ScraperContext;

namespace numbered {

// Sets the info fields from `header` (title, state, date) when it matches, then appends every
// match of `chapter` to the lists: group 1 made into an address by `chapterUrl`, group 2 trimmed
// as the name. Processes messages before each chapter.
void ReadIndex(ScraperContext& ctx, const std::string& page, std::string_view header, std::string_view chapter,
               const std::function<std::string(const std::string& found)>& chapterUrl);

// Reads one chapter page with `pattern`: group 1 goes to `onLink`, group 2 is the page count,
// shown as it stands. Unread when the pattern does not match. A count that is not a number
// throws ConversionError.
frame::PageRead ReadPage(ScraperContext& ctx, const std::string& body, std::string_view pattern,
                         const std::function<void(const std::string& link)>& onLink);

} // namespace numbered
