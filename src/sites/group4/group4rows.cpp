// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 15 to 17, gathered from their modules.
#include "sites/group4/group4.h"

const std::vector<SiteRow>& Group4Sites()
{
    static const std::vector<SiteRow> rows = {Site15Row(), Site16Row(), Site17Row()};
    return rows;
}
