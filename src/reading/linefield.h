// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string as one field of a tab-separated line: file names on Linux are bytes, not text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes with "\" as "\\", tab, line feed and carriage return as "\t", "\n", "\r", and other
// control bytes and every byte that is not part of well-formed UTF-8 as "\xHH"; well-formed UTF-8
// stays as it is, so the field stays readable and the file stays UTF-8.
std::string EscapeField(std::string_view bytes);
// The bytes back; nullopt for an escape EscapeField never writes, or a raw tab or line break.
std::optional<std::string> UnescapeField(std::string_view field);
