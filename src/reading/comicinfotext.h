// SPDX-License-Identifier: GPL-3.0-or-later
// The two texts the reader shows from a chapter's ComicInfo.xml: its series and its title.
#pragma once

#include <string>
#include <string_view>

struct ComicInfoText {
    std::string series;
    std::string title;
};

// The text of the first <Series> and <Title> elements, UTF-8, entities and character references
// unescaped, CDATA taken as it stands, outer white space trimmed. A field that is missing, holds
// other elements, is cut off, has an unknown entity or is not UTF-8 is "". Never throws.
ComicInfoText ReadComicInfoText(std::string_view xml);
