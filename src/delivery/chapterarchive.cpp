// SPDX-License-Identifier: GPL-3.0-or-later
// A chapter folder to a CBZ: every picture must be there before anything is written.
#include "delivery/chapterarchive.h"

#include "platform/files.h"
#include "platform/zipwriter.h"
#include "text/codepage.h"

std::string ChapterArchivePath(const std::string& chapterFolder)
{
    return chapterFolder + ".cbz";
}

bool ArchiveChapter(const std::string& chapterFolder, const std::vector<std::string>& pictureNames, ComicInfo info)
{
    info.pageSizes.clear();
    for (const std::string& name : pictureNames) {
        const long long size = files::FileSize(chapterFolder + "/" + name);
        if (size < 0)
            return false;
        info.pageSizes.push_back(size);
    }

    // libzip writes to a temporary file beside the archive and renames it when it is complete.
    ZipWriter zip(files::NativePath(ChapterArchivePath(chapterFolder)));
    zip.addBytes("ComicInfo.xml", ComicInfoXml(info));
    for (const std::string& name : pictureNames)
        zip.addFile(codepage::GbkToUtf8(name), files::NativePath(chapterFolder + "/" + name));
    zip.close();

    for (const std::string& name : pictureNames)
        files::RemoveFile(chapterFolder + "/" + name);
    files::RemoveEmptyFolder(chapterFolder);
    return true;
}
