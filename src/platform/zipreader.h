// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a zip archive in place (libzip): its entry list and one entry at a time into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

class ZipReader {
public:
    struct Entry {
        std::string name;   // UTF-8 (names without the UTF-8 flag are guessed, as libzip does)
        uint64_t index = 0; // what read() takes
        uint64_t size = 0;  // unpacked size as the archive declares it
        bool folder = false;
    };

    // Opens the archive at the native path read-only, its central directory checked against
    // the local headers. Throws FileError naming the path when it is missing, no zip archive,
    // truncated or damaged.
    explicit ZipReader(const std::string& nativePath);
    ~ZipReader();
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::string& path() const { return m_path; }
    // Every entry in archive order; an entry libzip cannot describe is left out.
    std::vector<Entry> entries() const;

    // The unpacked bytes of entry `index`, at most `cap` of them. False (and `out` empty) when the
    // entry is larger than `cap`, fails its CRC, breaks off or cannot be read at all. Safe to call
    // from several threads at once: calls take turns on the archive.
    bool read(uint64_t index, size_t cap, std::string& out) const;

private:
    std::string m_path;
    struct zip* m_archive = nullptr;
    // Behind a pointer so that the reader stays movable.
    std::unique_ptr<std::mutex> m_lock;
};
