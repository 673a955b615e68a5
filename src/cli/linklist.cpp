// SPDX-License-Identifier: GPL-3.0-or-later
// The list file of fetch, read a line at a time.
#include "cli/linklist.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "text/trim.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

[[noreturn]] void CannotRead(const std::string& path, const std::string& why)
{
    throw FileError("Cannot read the list file " + path + ": " + why);
}

} // namespace

TextList ReadLinkList(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        CannotRead(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode))
        CannotRead(path, "it is a folder, not a file");

    TextList links;
    bool utf8 = true;
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length = 0;
    while ((length = ::getline(&buffer, &capacity, file.get())) >= 0) {
        std::string line = Trim(std::string(buffer, static_cast<size_t>(length)));
        if (line.empty())
            continue;
        // A line break never stands inside a UTF-8 sequence, so the whole file is UTF-8 exactly
        // when each of its lines is.
        utf8 = utf8 && codepage::IsValidUtf8(line);
        links.push_back(std::move(line));
    }
    const int error = errno;
    const bool failed = std::ferror(file.get()) != 0;
    std::free(buffer);
    if (failed)
        CannotRead(path, std::strerror(error));
    if (!utf8)
        return links;
    for (std::string& link : links) {
        // A line of plain ASCII reads the same either way; the converted ones give back the room
        // the conversion asked for, which a million links would feel.
        if (std::all_of(link.begin(), link.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        link = codepage::Utf8ToGbk(link);
        link.shrink_to_fit();
    }
    return links;
}
