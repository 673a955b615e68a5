// SPDX-License-Identifier: GPL-3.0-or-later
// ChapterPages::Open: a folder or an archive, told apart by what is at the path.
#include "reading/chapterpages.h"

#include "reading/archivepages.h"
#include "reading/folderpages.h"
#include "reading/pagefiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::unique_ptr<ChapterPages> ChapterPages::Open(const std::string& path)
{
    std::string chapter = path;
    // "x/" and "x" are one chapter, so the reader's places and neighbours find it either way.
    while (chapter.size() > 1 && chapter.back() == '/')
        chapter.pop_back();
    struct stat info {};
    if (chapter.empty() || ::stat(chapter.c_str(), &info) != 0)
        throw ReadError("Cannot open the chapter \"" + path + "\": " +
                        std::strerror(chapter.empty() ? ENOENT : errno));
    if (S_ISDIR(info.st_mode))
        return std::make_unique<FolderPages>(chapter);
    if (S_ISREG(info.st_mode) && IsArchiveName(chapter))
        return std::make_unique<ArchivePages>(chapter);
    throw ReadError("Cannot open the chapter \"" + path + "\": it is neither a folder nor a .cbz archive");
}
