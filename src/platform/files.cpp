// File-system operations used by the deliveries.
#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

std::string Native(const std::string& gbkPath)
{
    return codepage::GbkToUtf8(gbkPath);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw FileError(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

bool FolderExists(const std::string& gbkPath)
{
    struct stat info {};
    return stat(Native(gbkPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& gbkPath)
{
    return FileSize(gbkPath) >= 0;
}

long long FileSize(const std::string& gbkPath)
{
    struct stat info {};
    if (stat(Native(gbkPath).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

void MakeFolder(const std::string& gbkPath)
{
    const std::string path = Native(gbkPath);
    if (mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && FolderExists(gbkPath)))
        return;
    Fail("Cannot create folder", path);
}

void WriteWholeFile(const std::string& gbkPath, const std::string& bytes)
{
    const std::string path = Native(gbkPath);
    const std::string temp = path + ".part";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("Cannot write", path);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int saved = errno;
            close(fd);
            unlink(temp.c_str());
            errno = saved;
            Fail("Cannot write", path);
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        Fail("Cannot write", path);
    }
}

} // namespace files
