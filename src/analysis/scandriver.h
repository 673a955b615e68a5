// The analysis of a pasted address: recognise the site, run its list scraper, judge the outcome.
#pragma once

#include "analysis/mainview.h"

// Runs one analysis of the text in the address box. An error inside the list scraper ends the
// busy state and is rethrown for the caller's error report.
void RunAnalysis(MainView& view);
