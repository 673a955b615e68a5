// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of whole-file replacement: temporary files of dead writers, live writers, long names.
#include "platform/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> FolderContent(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A temporary file as a writer holds it while writing: created, locked, partly written.
int OpenLocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && (::flock(fd, LOCK_EX) != 0 || ::write(fd, "partial", 7) != 7)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST(ReplaceFile, RemovesTemporaryFilesOfDeadWritersOnly)
{
    TempFolder folder;
    const std::string target = (folder.path() / "inkreel.conf").string();
    folder.write("inkreel.conf", "old");

    // A writer killed mid-write: the kernel drops its lock, its file stays.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OpenLocked(target + ".tmp" + std::to_string(::getpid()) + "-0");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string killed = "inkreel.conf.tmp" + std::to_string(child) + "-0";
    ASSERT_TRUE(fs::exists(folder.path() / killed));
    // Left by an earlier version, which did not lock.
    folder.write("inkreel.conf.tmp1-7", "stale");
    // Another instance writing the same file right now.
    const std::string live = "inkreel.conf.tmp" + std::to_string(::getpid()) + "-4000000000";
    const int liveFd = OpenLocked((folder.path() / live).string());
    ASSERT_GE(liveFd, 0);
    // Names that are not temporary files of this target.
    const std::set<std::string> others = {"inkreel.conf.tmp", "inkreel.conf.tmp12-3.bak", "inkreel.conf.tmpx-1",
                                          "inkreel.bookmark.tmp12-3", "inkreel.conf.tmp12-"};
    for (const std::string& name : others)
        folder.write(name, "keep");

    files::ReplaceFile(target, "new");
    EXPECT_EQ(folder.read("inkreel.conf"), "new");
    std::set<std::string> expected = others;
    expected.insert({"inkreel.conf", live});
    EXPECT_EQ(FolderContent(folder.path()), expected);

    // Once its writer is gone, the next write takes it away too.
    ::close(liveFd);
    files::ReplaceFile(target, "newer");
    expected.erase(live);
    EXPECT_EQ(FolderContent(folder.path()), expected);
    EXPECT_EQ(folder.read("inkreel.conf"), "newer");
}

TEST(ReplaceFile, WritesANameThatLeavesRoomForTheTemporarySuffix)
{
    TempFolder folder;
    // Bytes, not characters: "中" is three bytes in a file name.
    std::string name;
    while (name.size() + 3 <= 255 - files::kTempSuffixMax)
        name += "中";
    name.append(255 - files::kTempSuffixMax - name.size(), 'x');
    ASSERT_EQ(name.size(), 255 - files::kTempSuffixMax);

    files::ReplaceFile((folder.path() / name).string(), "list");
    files::ReplaceFile((folder.path() / name).string(), "list again");
    EXPECT_EQ(folder.read(name), "list again");
    EXPECT_EQ(FolderContent(folder.path()), std::set<std::string>{name});
}
