// SPDX-License-Identifier: GPL-3.0-or-later
// Where the files live, the default save folder and the legacy settings move.
#include "text/errors.h"
#include "settings/datafolder.h"
#include "tempenv.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using DataFolders = TempEnv;

// XDG_CONFIG_HOME counts only when absolute; given as nullopt or as a relative path, the folder
// falls back to .config under home.
TEST_F(DataFolders, FollowXdgConfigHomeElseTheHomeFolder)
{
    EXPECT_EQ(DataFolder(), config + "/inkreel");
    EXPECT_EQ(ConfPath(), config + "/inkreel/inkreel.conf");
    EXPECT_EQ(BookmarkPath(), config + "/inkreel/inkreel.bookmark");
    keep("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DataFolder(), home + "/.config/inkreel");
    keep("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(DataFolder(), home + "/.config/inkreel");
}

// Each row writes a user-dirs.dirs; the result is the download folder with a slash when its line
// is live and the folder exists, else home with a slash.
TEST_F(DataFolders, DefaultSaveFolderIsTheDownloadFolderWhenItExists)
{
    struct Row { std::string line; std::string folderToMake; std::string expected; };
    const std::vector<Row> rows = {
        {"", "", home + "/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", "/Downloads", home + "/Downloads/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Gone\"", "", home + "/"},
        {"# XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", "/Downloads", home + "/"},
        {"XDG_DOWNLOAD_DIR=\"" + home + "/abs dir\"", "/abs dir", home + "/abs dir/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Say \\\"hi\\\"\"", "/Say \"hi\"", home + "/Say \"hi\"/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"", "", home + "/"},
    };
    for (const auto& row : rows) {
        // The Music line ahead shows that other keys are passed over.
        writeAll(config + "/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n" + row.line + "\n");
        if (!row.folderToMake.empty())
            std::filesystem::create_directories(home + row.folderToMake);
        EXPECT_EQ(DefaultSaveFolder(), row.expected) << row.line;
        // Removed so a later row that expects the folder missing still finds it missing.
        if (!row.folderToMake.empty())
            std::filesystem::remove_all(home + row.folderToMake);
    }
}

// /proc/self/exe links to the running test binary, so the ini is expected beside the executable.
TEST_F(DataFolders, LegacyPathIsBesideTheProgram)
{
    std::string path = LegacySettingsPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "inkreel_set.ini");
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

// Missing parents are created; a file in the way makes it throw FileError whose message holds the
// full folder path asked for.
TEST_F(DataFolders, EnsureDataFolderCreatesParentsAndNamesTheFolderOnFailure)
{
    EnsureDataFolder(home + "/a/b/inkreel");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/a/b/inkreel"));

    writeAll(home + "/blocker", "a file where a folder should be");
    try {
        EnsureDataFolder(home + "/blocker/inkreel");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(home + "/blocker/inkreel"), std::string::npos) << error.what();
    }
}

TEST_F(DataFolders, LegacyFileMovesButNeverOverwrites)
{
    std::string legacy = home + "/inkreel_set.ini";
    std::string conf = home + "/data/inkreel.conf";
    std::filesystem::create_directories(home + "/data");

    // With no legacy file it gives false and no conf appears.
    EXPECT_FALSE(MoveLegacySettings(legacy, conf)); // nothing to move
    EXPECT_FALSE(std::filesystem::exists(conf));

    writeAll(legacy, "old");
    EXPECT_TRUE(MoveLegacySettings(legacy, conf));
    EXPECT_FALSE(std::filesystem::exists(legacy));
    EXPECT_EQ(ReadFileBytes(conf), "old");

    writeAll(legacy, "older");
    // An existing conf makes the move refuse, leaving both files as they were.
    EXPECT_FALSE(MoveLegacySettings(legacy, conf));
    EXPECT_EQ(ReadFileBytes(legacy), "older");
    EXPECT_EQ(ReadFileBytes(conf), "old");
}

// The same checks when the legacy file sits on another file system, where rename(2) cannot move
// it.
TEST_F(DataFolders, LegacyFileMovesAcrossFileSystems)
{
    // /dev/shm is a tmpfs, normally another file system than the temporary folder.
    std::string shm = "/dev/shm/inkreel-legacy-" + std::to_string(getpid());
    std::filesystem::create_directories(shm);
    struct stat a {}, b {};
    stat(shm.c_str(), &a);
    stat(home.c_str(), &b);
    // Equal st_dev means both paths share one file system, so the cross-device move cannot be
    // tested here.
    if (a.st_dev == b.st_dev) {
        std::filesystem::remove_all(shm);
        GTEST_SKIP() << "no second file system at hand";
    }
    std::string legacy = shm + "/inkreel_set.ini";
    std::string conf = home + "/inkreel.conf";
    writeAll(legacy, "[Main]\nlstmode=1\n");
    EXPECT_TRUE(MoveLegacySettings(legacy, conf));
    EXPECT_EQ(ReadFileBytes(conf), "[Main]\nlstmode=1\n");
    EXPECT_FALSE(std::filesystem::exists(legacy));
    // No file whose name starts with "inkreel.conf." may be left in home after the copy.
    for (const auto& entry : std::filesystem::directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find("inkreel.conf."), std::string::npos) << "left over";

    writeAll(legacy, "newer");
    EXPECT_FALSE(MoveLegacySettings(legacy, conf));
    EXPECT_EQ(ReadFileBytes(legacy), "newer");
    EXPECT_EQ(ReadFileBytes(conf), "[Main]\nlstmode=1\n");
    // /dev/shm lies outside the temporary folders, so the test removes its own folder there.
    std::filesystem::remove_all(shm);
}

} // namespace
