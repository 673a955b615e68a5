// SPDX-License-Identifier: GPL-3.0-or-later
// How big the reader draws a page: fitted to the view's width, to the whole view, or at its own size.
#pragma once

#include <QSize>

enum class FitMode { Width, Page, Original };

// What a page is scaled for: the mode, the view's size in logical pixels and its device pixel ratio.
struct PageTarget {
    FitMode mode = FitMode::Page;
    QSize view;
    double dpr = 1.0;

    bool operator==(const PageTarget& other) const = default;
};

// The largest picture the reader decodes, in pixels; a page claiming more is shown as one that
// cannot be read, so a small file cannot make the decoder ask for gigabytes.
inline constexpr long long kMostPagePixels = 100'000'000;
// The most pixels of one scaled page: a long strip fitted to a wide view is made smaller instead.
inline constexpr long long kMostScaledPixels = 40'000'000;
// The longest side QPainter draws reliably.
inline constexpr int kLongestSide = 32767;

// The page's size in device pixels once scaled for `target` (at least 1 × 1); an invalid size
// when `original` is empty.
QSize ScaledPageSize(QSize original, const PageTarget& target);
