// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text replacement as the sites' rules use it: case-sensitive, on whole GBK characters.
#pragma once

#include <string>

// Replaces the first occurrence of `from` in `text` by `to`; false when absent.
bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to);
// Replaces every occurrence, left to right, without re-examining replaced text.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
// ReplaceFirst with stand-alone ASCII letters compared without regard to case.
bool ReplaceFirstIgnoringCase(std::string& text, const std::string& from, const std::string& to);
// ReplaceAll with stand-alone ASCII letters compared without regard to case.
void ReplaceAllIgnoringCase(std::string& text, const std::string& from, const std::string& to);
