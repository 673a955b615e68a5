// SPDX-License-Identifier: GPL-3.0-or-later
// Texts written as hexadecimal digits: plain numbers, byte pairs and UTF-16 code units.
#pragma once

#include <string>
#include <string_view>

// The value of text read as a hexadecimal number (digits in either case, nothing else).
// Throws ConversionError naming the text when it is empty, holds a non-hex character or
// does not fit in an int.
int HexToInt(std::string_view text);

// Each pair of hex digits becomes the byte with that code; an odd last character is ignored.
// A text shorter than 4 characters gives "". Throws ConversionError naming the pair when a pair
// is not hexadecimal.
std::string HexPairsToText(std::string_view text);

// Groups of four hex digits (high byte, then low byte) are UTF-16 code units; the text they form,
// up to the first code unit 0000, is returned in GBK ("?" for characters GBK lacks).
// A last group of three characters takes its third character as the whole low byte.
// Throws ConversionError naming the group when a group is not hexadecimal or a last group of one
// or two characters lacks its low byte.
std::string Utf16HexToText(std::string_view text);
