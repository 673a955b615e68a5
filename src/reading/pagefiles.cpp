// SPDX-License-Identifier: GPL-3.0-or-later
// Page names by extension, archive names, and reading a page file with a size cap.
#include "reading/pagefiles.h"

#include "text/asciicase.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size() && EqualsIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool IsPageName(std::string_view name)
{
    const size_t slash = name.rfind('/');
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.empty() || name.front() == '.' || EndsWithIgnoringCase(name, ".part"))
        return false;
    static constexpr std::array<std::string_view, 6> kExtensions{".jpg", ".jpeg", ".png", ".gif", ".webp", ".bmp"};
    for (const std::string_view extension : kExtensions) {
        if (name.size() > extension.size() && EndsWithIgnoringCase(name, extension))
            return true;
    }
    return false;
}

bool IsArchiveName(std::string_view name)
{
    return EndsWithIgnoringCase(name, ".cbz") || EndsWithIgnoringCase(name, ".zip");
}

std::string ReadPageFile(const std::string& path)
{
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > kPageByteCap)
        return "";
    std::string data(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    // The file may have grown since fstat; what it holds past the size read then is not taken.
    while (done < data.size()) {
        const ssize_t n = ::read(file.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ""; // an error, or the file shrank under us
        done += static_cast<size_t>(n);
    }
    return data;
}
