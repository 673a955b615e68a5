// SPDX-License-Identifier: GPL-3.0-or-later
// Where the reader left each chapter, and which comics read right to left, kept in the data folder.
#pragma once

#include <map>
#include <string>

class ReadingPlaces {
public:
    // Reads `file` (a UTF-8 path); a missing or damaged file reads as empty.
    explicit ReadingPlaces(std::string file);
    // "inkreel.reading" in the data folder: a line file, since paths are bytes and need not be
    // UTF-8.
    static std::string DefaultFile();

    // The page (from 0) last shown of a chapter, by its absolute path; 0 when unknown.
    int lastPage(const std::string& chapterPath) const;
    // Remembers it and writes the file whole (a temporary file renamed over the old one); only
    // the most recent chapters are kept. Returns false when the file cannot be written.
    bool setLastPage(const std::string& chapterPath, int page);

    // Whether the comic in folder `comicFolder` reads right to left; false when unknown.
    bool rightToLeft(const std::string& comicFolder) const;
    // Returns false when the file cannot be written.
    bool setRightToLeft(const std::string& comicFolder, bool on);

    // Chapters kept: the most recently used ones.
    static constexpr size_t kKept = 500;

private:
    // Takes in what the file holds now (another reader may have written it) unless a change is
    // still unsaved; false, and nothing changed, when it is missing or damaged.
    bool load();
    void dropOldest();
    bool save() const;

    std::string m_file;
    std::map<std::string, std::pair<long long, int>> m_pages; // path -> (order of use, page)
    std::map<std::string, bool> m_rightToLeft;
    long long m_used = 0;
    // A change the file lacks since a write failed; until one succeeds, memory is what counts.
    bool m_unsaved = false;
};
