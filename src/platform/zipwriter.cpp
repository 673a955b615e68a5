// SPDX-License-Identifier: GPL-3.0-or-later
// ZipWriter over libzip; libzip itself writes to a temporary file and renames it on close.
#include "platform/zipwriter.h"

#include "text/errors.h"

#include <utility>
#include <zip.h>

namespace {

// Message form: the action, the quoted path, then libzip's text for the error.
FileError ZipError(const std::string& action, const std::string& path, zip_error_t* error)
{
    return FileError(action + " \"" + path + "\": " + zip_error_strerror(error));
}

} // namespace

ZipWriter::ZipWriter(const std::string& nativePath) : m_path(nativePath)
{
    int code = 0;
    // ZIP_TRUNCATE: the archive starts empty even when one already exists at the path.
    m_archive = zip_open(nativePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        FileError failure = ZipError("Cannot create the archive", nativePath, &error);
        zip_error_fini(&error);
        throw failure;
    }
}

// Without a successful close() the archive is dropped and nothing is written.
ZipWriter::~ZipWriter()
{
    if (m_archive)
        zip_discard(m_archive);
}

ZipWriter::ZipWriter(ZipWriter&& other) noexcept
    : m_path(std::move(other.m_path)), m_archive(std::exchange(other.m_archive, nullptr)),
      m_buffers(std::move(other.m_buffers))
{
}

void ZipWriter::store(const std::string& name, zip_source_t* source)
{
    if (!source)
        throw ZipError("Cannot add \"" + name + "\" to", m_path, zip_get_error(m_archive));
    // ZIP_FL_OVERWRITE: adding a name twice replaces the earlier entry instead of failing.
    const zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // libzip did not take the source, so it is freed here; after a successful add the archive
        // owns it.
        zip_source_free(source);
        throw ZipError("Cannot add \"" + name + "\" to", m_path, zip_get_error(m_archive));
    }
    // Every entry is stored uncompressed.
    if (zip_set_file_compression(m_archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
        throw ZipError("Cannot store \"" + name + "\" in", m_path, zip_get_error(m_archive));
}

void ZipWriter::addBytes(const std::string& name, std::string bytes)
{
    // zip_source_buffer does not copy, and libzip reads the source at close(), so the bytes are
    // kept in m_buffers until then.
    const std::string& kept = m_buffers.emplace_back(std::move(bytes));
    store(name, zip_source_buffer(m_archive, kept.data(), kept.size(), 0));
}

void ZipWriter::addFile(const std::string& name, const std::string& nativePath)
{
    // The file is read at close(); a length of -1 takes it to its end.
    store(name, zip_source_file(m_archive, nativePath.c_str(), 0, -1));
}

void ZipWriter::close()
{
    if (zip_close(m_archive) != 0) {
        FileError failure = ZipError("Cannot write the archive", m_path, zip_get_error(m_archive));
        // On failure the archive is discarded and the pointer nulled, so the destructor does not
        // discard it a second time.
        zip_discard(m_archive);
        m_archive = nullptr;
        throw failure;
    }
    m_archive = nullptr;
    m_buffers.clear();
}
