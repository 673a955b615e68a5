// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of sites 18 to 21, gathered from their modules.
#include "sites/group5/group5.h"

const std::vector<SiteRow>& Group5Sites()
{
    static const std::vector<SiteRow> rows = {Site18Row(), Site19Row(), Site20Row(), Site21Row()};
    return rows;
}
