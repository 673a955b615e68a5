// SPDX-License-Identifier: GPL-3.0-or-later
// File-system operations used by the settings, favorites and deliveries.
#include "platform/files.h"

#include "text/codepage.h"
#include "text/errors.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <string_view>
#include <sys/file.h>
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

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files are named <target>.tmp<pid>-<n>. The writer holds an exclusive flock on its
// temporary file from just after creating it until after the rename, and the kernel drops the
// lock when the writer dies, however it dies. So a temporary file whose lock can be taken belongs
// to a dead writer. A process id alone could not tell that: ids are reused, and another instance
// may run in another pid namespace or on another machine sharing the folder.
constexpr const char* kTempMark = ".tmp";

constexpr size_t DecimalDigits(long long max)
{
    size_t digits = 1;
    for (; max >= 10; max /= 10)
        ++digits;
    return digits;
}

static_assert(std::char_traits<char>::length(kTempMark) + DecimalDigits(std::numeric_limits<pid_t>::max()) + 1 +
                      DecimalDigits(std::numeric_limits<unsigned>::max()) <=
                  kTempSuffixMax,
              "kTempSuffixMax must cover the longest temporary suffix");

bool IsDecimal(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// True when `name` is a temporary file name of the target named `base`.
bool IsTempOf(std::string_view name, std::string_view base)
{
    if (!name.starts_with(base) || !name.substr(base.size()).starts_with(kTempMark))
        return false;
    const std::string_view rest = name.substr(base.size() + std::char_traits<char>::length(kTempMark));
    const size_t dash = rest.find('-');
    return dash != std::string_view::npos && IsDecimal(rest.substr(0, dash)) && IsDecimal(rest.substr(dash + 1));
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `path` still names the file open as `fd`.
bool StillNamed(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

// Removes the temporary file when no writer holds it. The lock is kept until the name is gone, so
// a writer that created the file but has not locked it yet finds it unlinked and starts over.
void RemoveIfAbandoned(const std::string& temp)
{
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(fd, temp))
        ::unlink(temp.c_str());
    ::close(fd);
}

// Left-overs of writers of this target that were killed (or lost power) mid-write.
void RemoveAbandonedTemps(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsTempOf(entry->d_name, base))
            RemoveIfAbandoned(folder + "/" + entry->d_name);
    }
}

// Creates and locks a new temporary file beside `path`; returns its descriptor, or -1 with errno.
int CreateTemp(const std::string& path, std::string& temp, mode_t mode)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Without locks (some network file systems) no one can take it for abandoned either.
        if (locked != 0 || StillNamed(fd, temp))
            return fd;
        ::close(fd); // removed as abandoned before the lock was taken
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string ErrorMessage(const char* action, const std::string& nativePath, int err)
{
    const std::string shown = codepage::IsValidUtf8(nativePath) ? codepage::Utf8ToGbk(nativePath) : nativePath;
    return std::string(action) + " \"" + shown + "\": " + std::strerror(err);
}

std::string NativePath(const std::string& gbkPath)
{
    return Native(gbkPath);
}

void RemoveFile(const std::string& gbkPath)
{
    const std::string path = Native(gbkPath);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw FileError(ErrorMessage("Cannot remove", path, errno));
}

bool RemoveEmptyFolder(const std::string& gbkPath)
{
    const std::string path = Native(gbkPath);
    return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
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

namespace {

// ReplaceFile; a private file is its owner's alone from the moment it exists.
void Replace(const std::string& path, const std::string& data, bool privateFile)
{
    RemoveAbandonedTemps(path);
    std::string temp;
    const int fd = CreateTemp(path, temp, privateFile ? 0600 : 0666);
    if (fd < 0)
        throw FileError(ErrorMessage("Cannot write file", path, errno));

    struct stat old {};
    if (privateFile)
        ::fchmod(fd, 0600);
    else if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    int err = WriteAll(fd, data);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    // Renamed (or removed) while still locked, so no one takes it for abandoned in between.
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(temp.c_str());
    ::close(fd); // after fsync a failing close has nothing left to lose
    if (err != 0)
        throw FileError(ErrorMessage("Cannot write file", path, err));
    SyncFolder(path);
}

} // namespace

void ReplaceFile(const std::string& path, const std::string& data)
{
    Replace(path, data, false);
}

void ReplacePrivateFile(const std::string& path, const std::string& data)
{
    Replace(path, data, true);
}

} // namespace files
