// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the program's GBK byte strings and the encodings at its edges (glibc iconv).
#pragma once

#include <string>

// None of these fails on bad input; each throws InkreelError only when the system has no
// CP936/GBK converter at all.
namespace codepage {

// Strict UTF-8 to GBK: well-formed UTF-8 only (four-byte sequences included); any other input
// (a bad or truncated sequence, an overlong form, a surrogate) gives "". Characters GBK lacks,
// those beyond U+FFFF among them, become "?".
std::string Utf8ToAnsi(const std::string& utf8);

// The decoding step pages go through: the body becomes Utf8ToAnsi(body) unless that is empty.
void Utf8Step(std::string& body);

// Plain conversion: the body always becomes Utf8ToAnsi(body) (empty when not well-formed).
void PlainUtf8Conversion(std::string& body);

// GBK to UTF-8 for the edges (widgets, files, clipboard). Bytes that are not GBK become U+FFFD.
std::string GbkToUtf8(const std::string& gbk);
// UTF-8 to GBK for the edges; characters GBK lacks become "?".
std::string Utf8ToGbk(const std::string& utf8);
// True when the text is well-formed UTF-8 (any sequence length).
bool IsValidUtf8(const std::string& text);
// UTF-16LE bytes to GBK; characters GBK lacks become "?".
std::string Utf16LeToGbk(const std::string& utf16le);

} // namespace codepage
