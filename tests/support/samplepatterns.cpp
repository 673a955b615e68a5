// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the sample patterns with the pattern store.
#include "support/samplepatterns.h"

#include "analysis/patterns.h"

void UseSamplePatterns()
{
    static const bool added = [] {
        AddStoredPatterns(SamplePatternTable());
        return true;
    }();
    (void)added;
}
