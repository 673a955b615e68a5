// SPDX-License-Identifier: GPL-3.0-or-later
// The index and page steps sites 18, 19 and 32 share.
#include "sites/group5/numbered.h"

using namespace frame;

namespace numbered {

void ReadIndex(ScraperContext& ctx, const std::string& page, std::string_view header, std::string_view chapter,
               const std::function<std::string(const std::string& found)>& chapterUrl)
{
    ReadHeader(ctx, header, page);
    // The sites list their chapters newest first already.
    ListChapters(ctx, chapter, page, chapterUrl);
}

PageRead ReadPage(ScraperContext& ctx, const std::string& body, std::string_view pattern,
                  const std::function<void(const std::string& link)>& onLink)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    if (!MatchOnce(ctx, pattern, body))
        return {};
    onLink(matcher.match(1));
    const std::string count = matcher.match(2);
    return {.read = true, .count = GroupNumber(count), .countText = count};
}

} // namespace numbered
