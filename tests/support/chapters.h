// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter records made by hand, for the deliveries' tests.
#pragma once

#include "delivery/downloadlayout.h"

#include <string>

// A chapter whose pictures go in `folder` ("" for the comic folder), with the link lines given.
inline ChapterRecord Chapter(const std::string& folder, const TextList& lines, const std::string& referer = "",
                             const std::string& cookie = "")
{
    ChapterRecord record = LooseLinks(lines);
    record.name = folder;
    record.folder = folder;
    record.referer = referer;
    record.cookie = cookie;
    return record;
}
