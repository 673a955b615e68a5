// Where the built-in downloader stores a picture, what it requests for it, and which pictures
// are already on disk.
#pragma once

#include "analysis/sharedstate.h"

#include <functional>
#include <optional>
#include <string>

// Suffix of the file a picture is written to until it is complete.
inline constexpr const char* kPartSuffix = ".part";

// The address requested for a link line: the text before its first "?" when that stands at the
// sixth byte or later (so "?/name" and any query of the picture address are not sent), else
// the whole line; trimmed and URL-encoded by the HTTP client's encoder.
std::string RequestAddress(const std::string& line);

// The chapter a picture name belongs to: everything before its last "_" (at least one byte);
// nullopt when the name has no such "_".
std::optional<std::string> ChapterOfPicture(const std::string& pictureName);

// One picture's place: folder and file name, both GBK.
struct PicturePlace {
    std::string folder;
    std::string file;
    std::string path() const { return folder + "/" + file; }
};

// The folders of one comic: saveFolder + "down/" + T + "/" + C + "/" + F, every part made a
// single safe name so that nothing leaves saveFolder + "down/". A picture whose name has no
// chapter keeps the previous picture's (none before the first: the comic folder).
class DownloadLayout {
public:
    // saveFolder ends with "/"; title is the caption of `title`.
    DownloadLayout(const std::string& saveFolder, const std::string& title);
    // Every picture straight into `folder` (a trailing "/" is fine): no down, comic or chapter
    // folders, as for the links of a list file.
    static DownloadLayout Flat(const std::string& folder);

    const std::string& downFolder() const { return m_down; }   // saveFolder + "down"
    const std::string& comicFolder() const { return m_comic; } // downFolder + "/" + T

    // The place of the next link line in turn (updates the carried chapter).
    PicturePlace place(const std::string& line);
    // Forgets the carried chapter: this and the following chapterless pictures go in the comic
    // folder.
    void dropChapter() { m_chapter.clear(); }
    const std::string& chapterFolderName() const { return m_chapter; }

private:
    std::string m_down;
    std::string m_comic;
    std::string m_chapter; // cleaned chapter folder name, "" for none
    bool m_flat = false;
};

// The skip pass: drops from `links`, examined from the last to the first, every line whose
// picture is already a file in its chapter folder (or in the comic folder when that chapter
// folder does not exist). `keepGoing` runs before each line; false ends the pass. Never throws
// for file-system trouble.
void DropDownloadedLinks(TextList& links, const std::string& saveFolder, const std::string& title,
                         const std::function<bool()>& keepGoing);
// The same pass with the places of `layout`.
void DropDownloadedLinks(TextList& links, DownloadLayout layout, const std::function<bool()>& keepGoing);
