// File-system operations used by the settings, favorites and deliveries.
#include "platform/files.h"

#include "text/codepage.h"
#include "text/errors.h"

#include <atomic>
#include <cerrno>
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

int WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

void SyncFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string ErrorMessage(const char* action, const std::string& nativePath, int err)
{
    const std::string shown = codepage::IsValidUtf8(nativePath) ? codepage::Utf8ToGbk(nativePath) : nativePath;
    return std::string(action) + " \"" + shown + "\": " + std::strerror(err);
}

bool FolderExists(const std::string& gbkPath)
{
    struct stat info {};
    return ::stat(Native(gbkPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& gbkPath)
{
    return FileSize(gbkPath) >= 0;
}

long long FileSize(const std::string& gbkPath)
{
    struct stat info {};
    if (::stat(Native(gbkPath).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

void MakeFolder(const std::string& gbkPath)
{
    const std::string path = Native(gbkPath);
    if (::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && FolderExists(gbkPath)))
        return;
    throw FileError(ErrorMessage("Cannot create folder", path, errno));
}

void WriteWholeFile(const std::string& gbkPath, const std::string& bytes)
{
    ReplaceFile(Native(gbkPath), bytes);
}

void ReplaceFile(const std::string& path, const std::string& data)
{
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw FileError(ErrorMessage("Cannot write file", path, errno));

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    int err = WriteAll(fd, data);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        throw FileError(ErrorMessage("Cannot write file", path, err));
    }
    SyncFolder(path);
}

} // namespace files
