// SPDX-License-Identifier: GPL-3.0-or-later
// File and folder names made from page texts: cleaned so they stay inside their folder, and cut
// so they fit a file system name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest file name in bytes (of its UTF-8 form) that the file systems take.
inline constexpr size_t kNameMax = 255;

// Replaces each of ? \ / : * < > | " and every control character that stands as a character of
// its own by "_"; the second byte of a Chinese character is left alone.
std::string SafeName(std::string_view text);
// A name that stays inside its folder: SafeName, trimmed, with "", "." and ".." made visible
// names, and cut so that its name on disk plus `reserve` bytes of suffix fit kNameMax.
std::string SafeComponent(std::string_view text, size_t reserve = 0);
// The longest start of a GBK text, cut between characters, whose name on disk (its UTF-8 form,
// WrittenNameSize) has at most `limit` bytes.
std::string CutName(std::string_view text, size_t limit);
// The bytes a GBK name takes on disk: its UTF-8 form, where a byte the converter cannot map
// becomes a three-byte replacement character.
size_t WrittenNameSize(std::string_view text);
// The text without control characters (bytes below 32 and 127), which never belong in a link.
std::string WithoutControlCharacters(std::string_view text);
