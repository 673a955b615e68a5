// SPDX-License-Identifier: GPL-3.0-or-later
// One page's picture decoded from its bytes and made ready to be drawn as it is.
#pragma once

#include "pagefit.h"

#include <QImage>

#include <string>

// A decoded page, scaled for the target it was made for.
struct DecodedPage {
    QImage image;      // opaque (RGB32) at the scaled size, device pixel ratio set; null when it failed
    QSize original;    // the picture's own size, as shown (after its EXIF turn); empty when unknown
    PageTarget target; // what `image` was scaled for

    bool failed() const { return image.isNull(); }
};

// Decodes `bytes` (any format Qt reads, judged by content) straight at the size `target` asks
// for, over a white page where the picture is transparent, so the view draws it without scaling
// or blending. A picture that cannot be read, or whose header claims more than kMostPagePixels,
// gives a failed page; never throws.
DecodedPage DecodePage(const std::string& bytes, const PageTarget& target);
