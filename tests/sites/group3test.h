// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of sites 11 to 14 share: picture links numbered the way these sample sites
// number them.
#pragma once

#include "analysis/sharedstate.h"

#include <string>

// `prefix` + n + `ending` for n = 1 .. count, n zero-padded to `width` digits.
inline TextList PaddedPictures(const std::string& prefix, int count, int width, const std::string& ending = ".jpg")
{
    TextList links;
    for (int n = 1; n <= count; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, static_cast<size_t>(std::max(0, width - static_cast<int>(number.size()))), '0');
        links.push_back(prefix + number + ending);
    }
    return links;
}

// The pictures of chapter k of these sample sites (all but site 13's galleries).
inline int SamplePages(int k)
{
    return 3 + k % 3;
}
