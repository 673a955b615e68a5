// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a chapter are its pages, and how much of one the reader takes into memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A page larger than this is not read: no comic picture comes near it, and the reader holds
// a few pages in memory at once.
inline constexpr size_t kPageByteCap = size_t{64} << 20;

// True for the name of a picture (jpg, jpeg, png, gif, webp, bmp in any case) that is not hidden
// and not a download still running (".part"). Only the part after the last "/" counts.
bool IsPageName(std::string_view name);

// True when the name ends with ".cbz" or ".zip", in any case.
bool IsArchiveName(std::string_view name);

// The whole regular file at the native path when it holds at most kPageByteCap bytes; "" when it
// is larger, not a regular file or cannot be read.
std::string ReadPageFile(const std::string& path);
