// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 8 to 10, each made by its own module.
#include "sites/group2/group2.h"

const std::vector<SiteRow>& Group2Sites()
{
    static const std::vector<SiteRow> rows = {Site8Row(), Site9Row(), Site10Row()};
    return rows;
}
