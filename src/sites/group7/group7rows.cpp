// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 25 to 28, gathered from their modules.
#include "sites/group7/group7.h"

const std::vector<SiteRow>& Group7Sites()
{
    static const std::vector<SiteRow> rows = {Site25Row(), Site26Row(), Site27Row(), Site28Row()};
    return rows;
}
