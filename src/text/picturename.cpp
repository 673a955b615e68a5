// SPDX-License-Identifier: GPL-3.0-or-later
// The file name of a picture address.
#include "text/picturename.h"

#include "text/replace.h"
#include "text/trim.h"

std::string PictureFileName(const std::string& link)
{
    // "/" is never the second byte of a GBK character, so the last one is a real one.
    const size_t slash = link.rfind('/');
    std::string name = slash == std::string::npos ? link : link.substr(slash + 1);
    ReplaceFirst(name, ".pic", ".jpg");
    return Trim(name);
}
