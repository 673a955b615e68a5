// SPDX-License-Identifier: GPL-3.0-or-later
// What the twin sites 4 and 6 share: chapter lists read cell by cell, chapter pages on two lines.
#pragma once

#include <functional>
#include <string>

class ScraperContext;

namespace twins {

// Splits the index page into table cells and reads at most one chapter from each, with the
// pattern of the page's link shape; `infoStep` runs on each cell first (for the info fields).
// Chapter addresses are "<line prefix>/display.aspx?id=<id>". Processes messages before each cell.
void ReadCells(ScraperContext& ctx, const std::string& page, const std::string& telecom,
               const std::string& netcom, const std::function<void(const std::string& cell)>& infoStep);

// Sets the line prefixes, moves the address onto the chosen line and fetches it with the
// Referer of the telecom line, retrying until it answers; a 302 is followed by hand to the line
// prefix + Location. With `utf8` the body gets the plain UTF-8 conversion. Once it has come,
// PageLinks is cleared for the chapter's links. False when CancelFlag ended the retries.
bool FetchChapter(ScraperContext& ctx, std::string& address, const std::string& telecom,
                  const std::string& netcom, bool utf8, std::string& body);

// Runs `onLine` with the link part of every chapter page line that holds one, processing
// messages before each line. False when CancelFlag stopped it.
bool ReadLines(ScraperContext& ctx, const std::string& page, const std::function<void(const std::string& link)>& onLine);

} // namespace twins
