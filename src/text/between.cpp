// SPDX-License-Identifier: GPL-3.0-or-later
// TextAfterMarker: a value a page writes after a marker, up to its closing character.
#include "text/between.h"

#include "text/asciicase.h"
#include "text/gbksearch.h"

std::string TextAfterMarker(std::string_view text, std::string_view marker, char closing, size_t within)
{
    const size_t at = GbkFind(text, marker);
    if (at == kGbkNotFound)
        return "";
    std::string_view rest = text.substr(at + marker.size());
    // The window ends on a whole character, never inside one.
    size_t end = 0;
    while (end < rest.size() && end + GbkCharWidth(rest, end) <= within)
        end += GbkCharWidth(rest, end);
    const std::string_view window = rest.substr(0, end);
    const size_t close = GbkFindFirstOf(window, std::string_view(&closing, 1));
    return close == kGbkNotFound ? "" : std::string(window.substr(0, close));
}
