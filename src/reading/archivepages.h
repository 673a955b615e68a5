// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a chapter kept as a CBZ archive, read from the archive without unpacking it.
#pragma once

#include "platform/zipreader.h"
#include "reading/chapterpages.h"

#include <cstdint>
#include <string_view>

class ArchivePages : public ChapterPages {
public:
    // Opens the archive and lists its picture entries; reads Series and Title from its
    // ComicInfo.xml. Throws ReadError naming the archive when it cannot be opened or holds no page.
    explicit ArchivePages(const std::string& archive);

    // "" when the entry fails its CRC, breaks off or is larger than it says.
    std::string bytes(size_t page) const override;

private:
    ZipReader m_zip;
    std::vector<uint64_t> m_entries; // parallel to m_names
};

// True for an entry name that would point outside the archive's own tree: an absolute path, a
// drive, or a ".." part, with "/" or "\" between parts.
bool LeavesArchive(std::string_view name);
