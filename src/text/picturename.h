// SPDX-License-Identifier: GPL-3.0-or-later
// The file name of a picture address, as list files, downloads and some sites read it.
#pragma once

#include <string>

// The text after the last "/", its first ".pic" made ".jpg", trimmed; "" for an address ending
// in "/". Never fails.
std::string PictureFileName(const std::string& link);
