// Where the built-in downloader stores a picture, what it requests for it, and which pictures
// are already on disk.
#pragma once

#include "analysis/sharedstate.h"

#include <cstddef>
#include <functional>
#include <map>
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

// The file names that differ from the layout's own within one list of links: for the link at
// each index, the numbered name it gets because an earlier link of the list takes its place.
using NumberedNames = std::map<size_t, std::string>;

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
    // The same for the link at `index` of a list that `numbered` was worked out for.
    PicturePlace place(const std::string& line, size_t index, const NumberedNames& numbered);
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

// Numbers the names that the places of `layout` would give twice in `links`: the first link keeps
// its place, the next ones get "01_2.jpg", "01_3.jpg" … , so no picture of a run replaces
// another. Files on disk play no part, so the same list always gets the same names.
NumberedNames NumberEqualNames(DownloadLayout layout, const TextList& links);

// The skip pass: drops from `links` every line whose picture is already a file at its place (with the numbered names of the whole list), or in the
// comic folder when its chapter folder does not exist. `keepGoing` runs before each line; false
// ends the pass. Returns the numbered names of the lines left, which the worker must use: they
// were decided on the whole list. Never throws for file-system trouble.
NumberedNames DropDownloadedLinks(TextList& links, const std::string& saveFolder, const std::string& title,
                                  const std::function<bool()>& keepGoing);
// The same pass with the places of `layout`.
NumberedNames DropDownloadedLinks(TextList& links, DownloadLayout layout, const std::function<bool()>& keepGoing);
