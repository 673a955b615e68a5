// SPDX-License-Identifier: GPL-3.0-or-later
// Steps of the sites whose picture servers the relay names and whose index pages share one
// family of shapes (sites 14 and 22): the title's suffix, rows not to be read, the server of a
// chapter's number.
#pragma once

#include "analysis/sharedstate.h"

#include <string>

namespace frame {

// The title, trimmed, with "|" appended and then the first "在线漫画书|", "在线漫画|" and "漫画|"
// removed in turn: a title ending in one of these words loses it with the "|", any other keeps
// the "|" at its end.
std::string TitleWithoutSuffix(const std::string& title);

// A row whose whole match holds "秃头" or "盗下": the site marks it as not to be read.
bool MarkedNotToRead(const std::string& matchText);

// The picture server for a chapter's server number: entry number - 1, a number past the list
// taking its last entry and one below 1 its first; nullptr when the list is empty (no analysis
// left servers behind).
const std::string* PictureServer(const TextList& servers, int number);

} // namespace frame
