// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 33 to 35, gathered from their modules.
#include "sites/group9/group9.h"

const std::vector<SiteRow>& Group9Sites()
{
    static const std::vector<SiteRow> rows = {Site33Row(), Site34Row(), Site35Row()};
    return rows;
}
