// SPDX-License-Identifier: GPL-3.0-or-later
// Where the built-in downloader stores a picture, what it requests for it, and which pictures
// are already on disk.
#pragma once

#include "analysis/sharedstate.h"

#include <functional>
#include <string>

// Suffix of the file a picture is written to until it is complete.
inline constexpr const char* kPartSuffix = ".part";

// The address requested for a link line: the text before its first "?" when that stands at the
// sixth byte or later (so "?/name" and any query of the picture address are not sent), else
// the whole line; trimmed and URL-encoded by the HTTP client's encoder.
std::string RequestAddress(const std::string& line);

// Link lines of no chapter (a list file's): one record without name or folder.
ChapterRecord LooseLinks(const TextList& lines);

// One picture's place: folder and file name, both GBK.
struct PicturePlace {
    std::string folder;
    std::string file;
    std::string path() const { return folder + "/" + file; }
};

// The folders of one comic: saveFolder + "down/" + T + "/" + C + "/" + F, every part made a
// single safe name so that nothing leaves saveFolder + "down/". C is named after the chapter
// record's folder (the comic folder when that is empty), F after the picture's file name.
class DownloadLayout {
public:
    // saveFolder ends with "/"; title is the caption of `title`.
    DownloadLayout(const std::string& saveFolder, const std::string& title);
    // Every picture straight into `folder` (a trailing "/" is fine): no down, comic or chapter
    // folders, as for the links of a list file.
    static DownloadLayout Flat(const std::string& folder);

    const std::string& downFolder() const { return m_down; }   // saveFolder + "down"
    const std::string& comicFolder() const { return m_comic; } // downFolder + "/" + T

    // The folder of a chapter's pictures.
    std::string chapterFolder(const ChapterRecord& chapter) const;
    // The place of picture `index` of `chapter`.
    PicturePlace place(const ChapterRecord& chapter, size_t index) const;

private:
    std::string m_down;
    std::string m_comic;
    bool m_flat = false;
};

// Numbers the names that the places of `layout` would give twice among the chapters' pictures:
// the first keeps its place, the next ones get "01_2.jpg", "01_3.jpg" … as their file names, so
// no picture of a run replaces another. Files on disk play no part, so the same chapters always
// get the same names, and chapters numbered once stay as they are.
void NumberEqualNames(const DownloadLayout& layout, ChapterRecords& chapters);

// The skip pass: numbers equal names over all the chapters, then drops every picture already a
// file at its place (or in the comic folder when its chapter folder does not exist).
// `keepGoing` runs before each picture; false ends the pass. Never throws for file-system
// trouble.
void DropDownloadedPictures(ChapterRecords& chapters, const DownloadLayout& layout,
                            const std::function<bool()>& keepGoing);
