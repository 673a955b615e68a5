// SPDX-License-Identifier: GPL-3.0-or-later
// The gunzip attempt pages of some sites need: decode a gzip member if it is one.
#pragma once

#include "platform/transferlimits.h"

#include <cstdint>
#include <string>

// Decodes body + "__" as a gzip member (header magic not checked, optional fields skipped,
// raw inflate through a 32768-byte buffer up to the end of the deflate stream, trailer ignored).
// On success the body is replaced and true returned; on any failure, a decoded text longer than
// `cap` bytes included (inflating stops there), the body stays as it was. A cap of 0 or less
// allows any length. `overCap`, when given, tells whether inflating stopped at the cap.
bool GunzipAttempt(std::string& body, std::int64_t cap = kBodyCap, bool* overCap = nullptr);
