// SPDX-License-Identifier: GPL-3.0-or-later
// A chapter folder to a CBZ: every picture must be there before anything is written.
#include "delivery/chapterarchive.h"

#include "delivery/downloadlayout.h"
#include "platform/files.h"
#include "platform/zipwriter.h"
#include "text/codepage.h"
#include "text/errors.h"

std::string ChapterArchivePath(const std::string& chapterFolder)
{
    // The folder must carry no trailing "/": "a/b/" would give "a/b/.cbz" inside the folder.
    return chapterFolder + ".cbz";
}

bool ArchiveChapter(const std::string& chapterFolder, const std::vector<std::string>& pictureNames, ComicInfo info)
{
    // `info` is a copy, so the plan's ComicInfo keeps no sizes. The sizes are read fresh, in page
    // order, so PageCount and each Page entry match the stored pictures.
    info.pageSizes.clear();
    for (const std::string& name : pictureNames) {
        const long long size = files::FileSize(chapterFolder + "/" + name);
        // A negative size means the picture is missing. Returning before the ZipWriter exists
        // leaves nothing on disk.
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

    // Removal starts only after close() returned. A close that throws leaves every picture in
    // place for a later run.
    for (const std::string& name : pictureNames)
        files::RemoveFile(chapterFolder + "/" + name);
    files::RemoveEmptyFolder(chapterFolder);
    return true;
}

ChapterArchivePlans PlanChapterArchives(const ChapterRecords& chapters, const DownloadLayout& layout,
                                        const std::string& title, const std::string& web, int listed)
{
    ChapterArchivePlans plans;
    for (const ChapterRecord& chapter : chapters) {
        // A plan is added even for a chapter without a folder, so plans[i] always belongs to
        // chapters[i].
        ChapterArchivePlan& plan = plans.emplace_back();
        // Pictures without a chapter of their own stand in the comic folder: nothing to pack.
        if (chapter.folder.empty())
            continue;
        plan.folder = layout.chapterFolder(chapter);
        for (size_t i = 0; i < chapter.links.size(); ++i)
            plan.pictures.push_back(layout.place(chapter, i).file);
        plan.info.series = title;
        plan.info.title = chapter.name;
        // The list runs newest first; readers count from the oldest.
        plan.info.number = listed - chapter.place;
        plan.info.count = listed;
        plan.info.web = web;
    }
    return plans;
}

void DropArchivedChapters(ChapterRecords& chapters, ChapterArchivePlans& plans)
{
    // The walk goes backwards, so erasing index i shifts only entries already visited.
    for (size_t i = plans.size(); i-- > 0;) {
        if (plans[i].folder.empty() || !files::FileExists(ChapterArchivePath(plans[i].folder)))
            continue;
        plans.erase(plans.begin() + static_cast<std::ptrdiff_t>(i));
        // The bound check keeps a plan list longer than the chapter list from erasing past its
        // end.
        if (i < chapters.size())
            chapters.erase(chapters.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PackChapters(const ChapterArchivePlans& plans,
                  const std::function<void(const std::string& archive, const std::string& error)>& report)
{
    for (const ChapterArchivePlan& plan : plans) {
        if (plan.folder.empty())
            continue;
        const std::string archive = ChapterArchivePath(plan.folder);
        try {
            // A false return (a picture still missing) reports nothing, so that chapter waits for
            // a later run.
            if (ArchiveChapter(plan.folder, plan.pictures, plan.info))
                report(archive, "");
        } catch (const InkreelError& error) {
            // The error is caught per chapter, so one archive that cannot be written does not stop
            // the rest.
            report(archive, error.what());
        }
    }
}
