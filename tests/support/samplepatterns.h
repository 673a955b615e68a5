// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own sample patterns, kept out of the program's table.
#pragma once

#include "analysis/patterntable.h"

#include <span>

// The table generated from tests/support/samplepatterns.txt.
std::span<const StoredPatternEntry> SamplePatternTable();

// Makes the sample patterns loadable by name beside the program's; once is enough.
void UseSamplePatterns();
