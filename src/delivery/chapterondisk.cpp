// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a stored chapter's archive or folder by the names the downloader gives them.
#include "delivery/chapterondisk.h"

#include "delivery/chapterarchive.h"
#include "delivery/downloadlayout.h"
#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "text/trim.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HoldsPicture(const std::string& nativeFolder)
{
    std::error_code error;
    // The error_code overloads turn a missing or unreadable folder into false instead of an
    // exception. The loop stops at the first error.
    for (fs::directory_iterator it(nativeFolder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // Part files are written until a picture is complete, so they do not count as stored
        // pictures.
        if (it->is_regular_file(error) && path.extension() != kPartSuffix)
            return true;
    }
    return false;
}

} // namespace

std::string ChapterOnDisk(const DownloadLayout& layout, const ChapterRecord& chapter)
{
    if (chapter.folder.empty())
        return "";
    const std::string folder = layout.chapterFolder(chapter);
    const std::string archive = ChapterArchivePath(folder);
    // The archive wins over the folder; a size of zero or more means the file exists.
    if (files::FileSize(archive) >= 0)
        return files::NativePath(archive);
    const std::string native = files::NativePath(folder);
    return HoldsPicture(native) ? native : "";
}

std::string ListedChapterOnDisk(const DownloadLayout& layout, const std::string& title,
                                const std::string& chapterName, int siteCode)
{
    ChapterRecord chapter;
    chapter.name = Trim(chapterName);
    // PictureStem cuts long names by the ending, so each extension can give another folder name.
    // The first name found on disk is returned; "0001" without an extension is tried last.
    for (const char* first : {"0001.jpg", "0001.png", "0001.jpeg", "0001.webp", "0001.gif", "0001.bmp", "0001"}) {
        chapter.folder = PictureStem(title, chapter.name, siteCode, RenamedEnding(first, 0));
        std::string found = ChapterOnDisk(layout, chapter);
        if (!found.empty())
            return found;
    }
    return "";
}
