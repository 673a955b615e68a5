// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of one downloaded chapter, from its folder of pictures or its CBZ archive, in page order.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A chapter that cannot be opened: nothing at the path, a damaged archive, no page in it.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Paths and names here are UTF-8, as they stand on disk: the reader takes them from the command
// line, the file manager and the window.
class ChapterPages {
public:
    virtual ~ChapterPages() = default;

    // Opens a chapter folder or a .cbz (or .zip) file. Pictures (jpg, jpeg, png, gif, webp, bmp)
    // come in name order, numbers compared by value. Archive entries with an absolute path, a ".." part or more
    // than 64 MiB unpacked are left out, and nothing is ever unpacked to disk. Throws ReadError
    // with a message naming the path when there is nothing readable.
    static std::unique_ptr<ChapterPages> Open(const std::string& path);

    // The path as opened, without a trailing "/".
    const std::string& path() const { return m_path; }
    size_t count() const { return m_names.size(); }
    // The page's file name (its entry name in an archive).
    const std::string& name(size_t page) const { return m_names.at(page); }
    // What ComicInfo.xml says, or "" (a folder, or an archive without it).
    const std::string& series() const { return m_series; }
    const std::string& title() const { return m_title; }

    // The page's bytes, read now; "" when they cannot be read (a damaged entry, a file gone).
    // Safe to call from one other thread while the opening thread reads the rest.
    virtual std::string bytes(size_t page) const = 0;

protected:
    explicit ChapterPages(std::string path) : m_path(std::move(path)) {}

    std::string m_path;
    std::vector<std::string> m_names;
    std::string m_series;
    std::string m_title;
};

// True when `a` comes before `b` in name order: runs of digits compared by value ("2" before
// "10"), the rest byte by byte.
bool NameBefore(const std::string& a, const std::string& b);
