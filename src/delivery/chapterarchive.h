// SPDX-License-Identifier: GPL-3.0-or-later
// Packs a downloaded chapter folder into one CBZ archive beside it.
#pragma once

#include "analysis/chapterrecord.h"
#include "delivery/comicinfo.h"

#include <functional>
#include <string>
#include <vector>

// The archive of a chapter folder (GBK path, no trailing "/"): the folder's path + ".cbz".
std::string ChapterArchivePath(const std::string& chapterFolder);

// Packs the pictures of one chapter, stored under `pictureNames` (in page order) in
// `chapterFolder`, into ChapterArchivePath(chapterFolder): ComicInfo.xml first (`info` with the
// pictures' sizes filled in), then the pictures, stored. Writes nothing and returns false while a
// picture is missing. Once the archive is in place the pictures are removed, and the folder too
// when that leaves it empty. Throws FileError when the archive cannot be written; the pictures
// stay then, so a later run can try again.
bool ArchiveChapter(const std::string& chapterFolder, const std::vector<std::string>& pictureNames, ComicInfo info);

class DownloadLayout;

// One chapter to pack once its pictures are stored.
struct ChapterArchivePlan {
    std::string folder;   // the chapter folder (GBK, no trailing "/")
    TextList pictures;    // every picture's file name, in page order
    ComicInfo info;       // without the sizes, which are read when it is packed
};
using ChapterArchivePlans = std::vector<ChapterArchivePlan>;

// A plan per chapter, parallel to `chapters`, made before the skip pass so that it names every
// picture of the chapter. `web` is the comic's index address, `listed` the number of chapters its
// analysis listed.
ChapterArchivePlans PlanChapterArchives(const ChapterRecords& chapters, const DownloadLayout& layout,
                                        const std::string& title, const std::string& web, int listed);

// Drops every chapter whose archive is already there, with its plan. Never throws.
void DropArchivedChapters(ChapterRecords& chapters, ChapterArchivePlans& plans);

// Packs every planned chapter whose pictures are all stored; `report` gets each archive written
// (error "") or not written (the error's text). Chapters with a picture missing are left as they
// are for a later run.
void PackChapters(const ChapterArchivePlans& plans,
                  const std::function<void(const std::string& archive, const std::string& error)>& report);
