// List files for download managers, the clipboard text, and file names made from page texts.
#pragma once

#include "analysis/sharedstate.h"

#include <string>

// Replaces each of ? \ / : * < > | " that stands as a character of its own by "_"; the second
// byte of a Chinese character is left alone.
std::string SafeName(const std::string& text);
// A name that stays inside its folder: SafeName, trimmed, with "", "." and ".." made visible
// names, NUL bytes replaced, and cut so that it plus `reserve` bytes of suffix fit a file
// system name (255 bytes in UTF-8).
std::string SafeComponent(const std::string& text, size_t reserve = 0);

// Every line followed by CR LF, in the list-file and clipboard format.
std::string LinkLinesText(const TextList& lines);

// Writes one chapter's links to saveFolder + "lst/" + title + "/" + chapter + ".lst".
// Does nothing when cancelled or without links; a failed file write is skipped, a folder that
// cannot be created throws FileError.
void WriteChapterList(const std::string& saveFolder, const std::string& title,
                      const std::string& chapter, const TextList& pageLinks, bool cancelled);
// Writes the merged list saveFolder + SafeName(title) + ".lst". Throws FileError.
void WriteMergedList(const std::string& saveFolder, const std::string& title, const TextList& allLinks);
