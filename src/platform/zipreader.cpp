// SPDX-License-Identifier: GPL-3.0-or-later
// ZipReader over libzip; the archive handle is shared by all reads, so each read holds the lock.
#include "platform/zipreader.h"

#include "text/errors.h"

#include <utility>
#include <zip.h>

namespace {

// Closes the entry on every return path of read(), early failures included.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipReader::ZipReader(const std::string& nativePath) : m_path(nativePath), m_lock(std::make_unique<std::mutex>())
{
    int code = 0;
    m_archive = zip_open(nativePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (m_archive)
        return;
    // libzip's error code is turned into its message for the FileError.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string message = "Cannot open the archive \"" + nativePath + "\": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    throw FileError(message);
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive); // read-only: nothing to write back
}

// The moved-from reader keeps a null archive and a null lock; entries() and read() return before
// touching the lock when the archive is null.
ZipReader::ZipReader(ZipReader&& other) noexcept
    : m_path(std::move(other.m_path)), m_archive(std::exchange(other.m_archive, nullptr)),
      m_lock(std::move(other.m_lock))
{
}

// The reader's own archive is closed before it takes the other's.
ZipReader& ZipReader::operator=(ZipReader&& other) noexcept
{
    if (this != &other) {
        if (m_archive)
            zip_discard(m_archive);
        m_path = std::move(other.m_path);
        m_archive = std::exchange(other.m_archive, nullptr);
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

std::vector<ZipReader::Entry> ZipReader::entries() const
{
    std::vector<Entry> list;
    if (!m_archive)
        return list;
    const std::lock_guard<std::mutex> hold(*m_lock);
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        zip_stat_init(&info);
        const char* name = zip_get_name(m_archive, index, ZIP_FL_ENC_GUESS);
        // Entries with no name or no known size are skipped, so the indexes in the list can have
        // gaps.
        if (!name || zip_stat_index(m_archive, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
            continue;
        Entry entry{name, index, info.size, false};
        // A name ending in '/' marks a folder.
        entry.folder = !entry.name.empty() && entry.name.back() == '/';
        list.push_back(std::move(entry));
    }
    return list;
}

bool ZipReader::read(uint64_t index, size_t cap, std::string& out) const
{
    out.clear();
    if (!m_archive)
        return false;
    const std::lock_guard<std::mutex> hold(*m_lock);
    zip_stat_t info;
    zip_stat_init(&info);
    // The declared size is checked first, so an entry declared larger than cap is never opened.
    if (zip_stat_index(m_archive, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) || info.size > cap)
        return false;
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_archive, index, 0));
    if (!file)
        return false;

    std::string data;
    data.reserve(static_cast<size_t>(info.size));
    char buffer[65536];
    // Asks for one byte past the cap at most, to tell an entry that lies about its size; the
    // CRC is checked by the read that finds the end, so the loop always runs into it.
    for (;;) {
        // data never exceeds cap here. E.g. cap 100 and a declared size of 100: once 100 bytes are
        // in, room is 0 and one byte is asked for; a 101st byte fails the read, while 0 ends the
        // loop.
        const size_t room = cap - data.size();
        const zip_int64_t n = zip_fread(file.get(), buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > cap)
            return false;
    }
    // An entry that ends short of its declared size fails too.
    if (data.size() != info.size)
        return false;
    out = std::move(data);
    return true;
}
