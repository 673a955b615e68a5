// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a zip archive whose entries are stored, not compressed (libzip).
#pragma once

#include <deque>
#include <string>

struct zip;

class ZipWriter {
public:
    // Starts a new archive at the native path, replacing one that is there only when close()
    // succeeds. Throws FileError naming the path.
    explicit ZipWriter(const std::string& nativePath);
    // Without close() nothing is written.
    ~ZipWriter();
    ZipWriter(ZipWriter&& other) noexcept;
    ZipWriter& operator=(ZipWriter&&) = delete;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries keep the order they are added in; names are UTF-8. Throws FileError.
    void addBytes(const std::string& name, std::string bytes);
    // The file is read when the archive is closed. Throws FileError.
    void addFile(const std::string& name, const std::string& nativePath);
    // Writes the archive. Throws FileError naming the path; nothing is left behind then.
    void close();

private:
    void store(const std::string& name, struct zip_source* source);

    std::string m_path;
    struct zip* m_archive = nullptr;
    // Buffers handed to libzip stay alive until close.
    std::deque<std::string> m_buffers;
};
