// SPDX-License-Identifier: GPL-3.0-or-later
// The guessed picture names of a chapter, checked against its sample page, else its page walk.
#include "analysis/guessthenwalk.h"

#include "text/gbksearch.h"

#include <cstdio>

namespace frame {

namespace {

// "%.3d%.3d" of k − 1 and k: 000001, 001002 ...
std::string PairNumber(int k)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3d%.3d", k - 1, k);
    return text;
}

} // namespace

bool GuessThenWalk(ScraperContext& ctx, const std::optional<GuessSample>& sample, const WalkPlan& walk,
                   const std::function<PageRead(const std::string& body, int page)>& readPage)
{
    TextList& links = ctx.state().PageLinks;
    links.clear();
    if (sample) {
        const size_t dot = GbkFindLast(sample->name, ".");
        const std::string extension = dot == kGbkNotFound ? "" : sample->name.substr(dot);
        for (int k = 1; k <= sample->count; ++k)
            links.push_back(sample->folder + PairNumber(k) + extension);
        if (links.size() > 4 && links[4] != sample->folder + sample->name)
            links.clear();
    }
    if (links.size() >= 3)
        return true;
    return PageWalk(ctx, walk, readPage);
}

} // namespace frame
