// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of a page for each fit mode, kept within what can be drawn.
#include "pagefit.h"

#include <algorithm>
#include <cmath>

QSize ScaledPageSize(QSize original, const PageTarget& target)
{
    if (original.isEmpty())
        return {};
    const double width = original.width(), height = original.height();
    const double viewWidth = std::max(1.0, target.view.width() * target.dpr);
    const double viewHeight = std::max(1.0, target.view.height() * target.dpr);
    double scale = 1.0;
    if (target.mode == FitMode::Width)
        scale = viewWidth / width;
    else if (target.mode == FitMode::Page)
        scale = std::min(viewWidth / width, viewHeight / height);
    // A strip many screens long stays drawable and within memory.
    scale = std::min({scale, kLongestSide / width, kLongestSide / height,
                      std::sqrt(kMostScaledPixels / (width * height))});
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}
