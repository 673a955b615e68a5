// SPDX-License-Identifier: GPL-3.0-or-later
// List files for download managers and the clipboard text.
#pragma once

#include "analysis/sharedstate.h"

#include <string>

// Every line followed by CR LF, in the list-file and clipboard format.
std::string LinkLinesText(const TextList& lines);

// Where WriteMergedList and WriteChapterList write (GBK paths).
std::string MergedListPath(const std::string& saveFolder, const std::string& title);
std::string ChapterListPath(const std::string& saveFolder, const std::string& title, const std::string& chapter);

// Writes one chapter's links to saveFolder + "lst/" + title + "/" + chapter + ".lst".
// Does nothing when cancelled or without links; a failed file write is skipped, a folder that
// cannot be created throws FileError.
void WriteChapterList(const std::string& saveFolder, const std::string& title,
                      const std::string& chapter, const TextList& pageLinks, bool cancelled);
// Writes the merged list saveFolder + title + ".lst", the title made a safe name that fits with
// its suffixes (an empty one becomes "_"). Throws FileError.
void WriteMergedList(const std::string& saveFolder, const std::string& title, const TextList& allLinks);
