// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the link lines of a list file for fetch.
#pragma once

#include "analysis/sharedstate.h"

#include <string>

// The link lines of the file at `path` (UTF-8): UTF-8 as `links` prints them, or GBK as the list
// files hold them (the whole file decides), returned as GBK; CR LF or LF line ends; blank lines
// skipped. Read a line at a time, so only the links themselves stay in memory. Throws FileError
// naming the file and what is wrong with it (missing, a folder, unreadable).
TextList ReadLinkList(const std::string& path);
