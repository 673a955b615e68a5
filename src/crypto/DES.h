// SPDX-License-Identifier: GPL-3.0-or-later
// Single DES in ECB mode with the framing of the stored patterns: key text, NUL padding, hex text.
#pragma once

#include <string>
#include <string_view>

// The byte written by two hex digits, high digit first; either case.
// Throws PatternError("Error: not a Hex String") when a character is not a hex digit.
unsigned char HexByteValue(char high, char low);

// Deciphers every complete 8-byte block under the key text (its first 8 bytes, NUL-padded when
// shorter) and drops the NUL bytes at the end. A final group of fewer than 8 bytes is ignored.
// Never fails.
std::string DesDecryptText(std::string_view cipher, std::string_view keyText);

// Pads the text with NUL bytes to a multiple of 8 and enciphers every block under the key text.
// Never fails.
std::string DesEncryptText(std::string_view plain, std::string_view keyText);

// Reads the hex text two digits a byte (a final odd digit is ignored) and deciphers the bytes.
// Throws PatternError("Error: not a Hex String") for a character that is not a hex digit.
std::string DecipherHexText(std::string_view hex, std::string_view keyText);

// The stored form of a plain text: DesEncryptText written as upper-case hex. Never fails.
std::string EncipherHexText(std::string_view plain, std::string_view keyText);
