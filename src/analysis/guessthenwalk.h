// SPDX-License-Identifier: GPL-3.0-or-later
// Picture names guessed from one sample page of a chapter and checked against it, else the walk.
#pragma once

#include "analysis/frame.h"

#include <functional>
#include <optional>
#include <string>

namespace frame {

// What a chapter's sample page says: the folder of its pictures, the name of the picture the
// page shows (the chapter's fifth), and how many pictures the chapter has.
struct GuessSample {
    std::string folder;
    std::string name;
    int count = 0;
};

// The guess: PageLinks := folder + the pair "%.3d%.3d" of k − 1 and k + the extension of the
// sample's name, for k = 1 … count (000001, 001002 …). More than four names whose fifth is not
// folder + name are wrong, and fewer than three (none without a sample) prove nothing: then the
// chapter is walked page by page with `walk` and `readPage` instead. False when the end of the
// operation ended that walk.
bool GuessThenWalk(ScraperContext& ctx, const std::optional<GuessSample>& sample, const WalkPlan& walk,
                   const std::function<PageRead(const std::string& body, int page)>& readPage);

} // namespace frame
