// SPDX-License-Identifier: GPL-3.0-or-later
// The table of stored patterns that tools/patternc generates at build time from the plain pattern files.
#pragma once

#include <span>

struct StoredPatternEntry {
    const char* name;   // unique across all plain pattern files
    const char* stored; // upper-case hex of the DES-enciphered, NUL-padded GBK pattern text
};

// Every entry, in the order of the plain files and their lines; empty when there are none.
std::span<const StoredPatternEntry> StoredPatternTable();
