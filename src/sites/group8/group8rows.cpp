// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 29 to 32, gathered from their modules.
#include "sites/group8/group8.h"

const std::vector<SiteRow>& Group8Sites()
{
    static const std::vector<SiteRow> rows = {Site29Row(), Site30Row(), Site31Row(), Site32Row()};
    return rows;
}
