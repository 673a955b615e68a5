// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 22 to 24, gathered from their modules.
#include "sites/group6/group6.h"

const std::vector<SiteRow>& Group6Sites()
{
    static const std::vector<SiteRow> rows = {Site22Row(), Site23Row(), Site24Row()};
    return rows;
}
