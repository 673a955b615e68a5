// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a chapter kept as a folder of pictures.
#pragma once

#include "reading/chapterpages.h"

class FolderPages : public ChapterPages {
public:
    // Lists the folder's pictures. Throws ReadError naming the folder when it cannot be listed
    // or holds no picture.
    explicit FolderPages(const std::string& folder);

    // "" when the file is gone, unreadable or over kPageByteCap.
    std::string bytes(size_t page) const override;
};

// The pictures directly in `folder` (UTF-8/native path), not in name order; empty when the folder
// cannot be listed. `error` gets errno then, 0 otherwise.
std::vector<std::string> PicturesInFolder(const std::string& folder, int& error);
// True when `folder` holds at least one picture; stops at the first.
bool FolderHoldsPicture(const std::string& folder);
