// SPDX-License-Identifier: GPL-3.0-or-later
// Archives for the reader's tests: built with libzip as they come, hostile names and all.
#pragma once

#include "support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

struct RawEntry {
    std::string name; // as it goes into the archive, unchecked
    std::string bytes;
    bool deflate = false;
};

// Writes the entries in order; stored unless deflated. Fails the test when libzip refuses.
inline void WriteRawZip(const std::filesystem::path& file, const std::vector<RawEntry>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << "libzip error " << code;
    for (const RawEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                           entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1),
                  0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// Every file and folder under `root` with its size (folders -1), to see that nothing was written.
inline std::map<std::string, long long> Snapshot(const std::filesystem::path& root)
{
    std::map<std::string, long long> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        seen[relative] = entry.is_regular_file() ? static_cast<long long>(entry.file_size()) : -1;
    }
    return seen;
}

// A picture-sized run of bytes that differs from page to page.
inline std::string PageBytes(int page, size_t size = 6000)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(page) * 31) % 251);
    return bytes;
}
