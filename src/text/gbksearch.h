// SPDX-License-Identifier: GPL-3.0-or-later
// Searching GBK texts: a match counts only where it starts and ends on whole characters, so the
// second byte of a two-byte character ("\" in 淺, "|" in 東, letters, "_") is never taken for a
// character of its own.
#pragma once

#include <string>
#include <string_view>

inline constexpr size_t kGbkNotFound = std::string_view::npos;

// First occurrence of `needle` at or after `from` (a character boundary); kGbkNotFound when
// there is none or the needle is empty.
size_t GbkFind(std::string_view text, std::string_view needle, size_t from = 0);
// Last occurrence of `needle`; kGbkNotFound when there is none or the needle is empty.
size_t GbkFindLast(std::string_view text, std::string_view needle);
// True when `needle` occurs in `text`; an empty needle occurs in every text.
bool GbkContains(std::string_view text, std::string_view needle);

// First one-byte character at or after `from` that is one of `chars`; kGbkNotFound when none.
size_t GbkFindFirstOf(std::string_view text, std::string_view chars, size_t from = 0);
// Last one-byte character that is one of `chars`; kGbkNotFound when none.
size_t GbkFindLastOf(std::string_view text, std::string_view chars);

// Every one-byte character of `text` that is one of `chars` becomes `by`.
std::string GbkReplaceChars(std::string_view text, std::string_view chars, char by);
