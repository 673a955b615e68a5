// SPDX-License-Identifier: GPL-3.0-or-later
// Sites that are recognised but have no scrapers.
#pragma once

#include "analysis/siterow.h"

#include <vector>

// One row per such site: its example address, its set-up and its facts.
const std::vector<SiteRow>& UnbuiltSites();
