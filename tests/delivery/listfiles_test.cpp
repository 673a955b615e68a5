// SPDX-License-Identifier: GPL-3.0-or-later
// List files: names, format, and names that must stay inside their folder.
#include "delivery/listfiles.h"
#include "text/errors.h"
#include "text/codepage.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Tests WriteMergedList and WriteChapterList, which write link lists as files under a save folder.
// The fixture creates a TempFolder, keeps its path with a trailing slash as m_root, and read()
// loads a written file's bytes by a path relative to that root. The tests check the CRLF line
// format, how titles and chapter names are cleaned into file and folder names, that names too long
// for a file are cut, that empty or cancelled chapters write nothing, and that a missing save
// folder raises FileError.
class ListFilesTest : public ::testing::Test {
protected:
    std::string read(const std::string& relativeUtf8) const { return ReadFileBytes(m_root + relativeUtf8); }

    TempFolder m_folder;
    // This is initialised from m_folder, so it must stay declared after it. The trailing slash
    // lets paths be joined by plain concatenation.
    const std::string m_root = m_folder.slashed();
};

} // namespace

TEST_F(ListFilesTest, MergedFileNamedFromTheTitleWithCrLfAfterEveryLine)
{
    // The title is trimmed and each "/", ":" and "?" becomes "_", giving "A_B_C_.lst". A second
    // write replaces the file's content rather than appending to it.
    WriteMergedList(m_root, " A/B:C? ", {"http://h/1.jpg", "http://h/2.jpg"});
    EXPECT_EQ(read("A_B_C_.lst"), "http://h/1.jpg\r\nhttp://h/2.jpg\r\n");
    WriteMergedList(m_root, " A/B:C? ", {"http://h/3.jpg"});
    EXPECT_EQ(read("A_B_C_.lst"), "http://h/3.jpg\r\n");
}

// Titles and chapters too long for a file name, with a NUL, or empty still give a visible
// ".lst" file that the atomic write can create beside its temporary name.
TEST_F(ListFilesTest, ListNamesAreCutAndCleanedToStayWritable)
{
    std::string longTitle, longChapter;
    for (int i = 0; i < 90; ++i)
        longTitle += Gbk("漫");
    for (int i = 0; i < 100; ++i)
        longChapter += Gbk("话");

    const struct {
        std::string title;
        std::string expected; // UTF-8 name
    } rows[] = {
        {std::string("A\0B", 3), "A_B.lst"},
        {"", "_.lst"},
    };
    for (const auto& row : rows) {
        WriteMergedList(m_root, row.title, {"x"});
        EXPECT_EQ(read(row.expected), "x\r\n") << row.expected;
    }

    // Ninety two-byte characters are too long for a file name, yet the write must succeed.
    ASSERT_NO_THROW(WriteMergedList(m_root, longTitle, {"x"}));
    WriteChapterList(m_root, "T", longChapter, {"y"}, false);
    std::vector<std::string> written;
    // Only names over 100 bytes are counted. Exactly the two long lists should match, and each
    // must still end in ".lst" after the cut.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 100)
            written.push_back(name);
    }
    ASSERT_EQ(written.size(), 2u) << "the long merged list and the long chapter list";
    for (const std::string& name : written)
        EXPECT_EQ(name.substr(name.size() - 4), ".lst") << name;
}

TEST_F(ListFilesTest, ChapterFilesUseTrimmedSafeFoldersAndSkipWhenEmptyOrCancelled)
{
    // Chapter lists go to lst/<title>/<chapter>.lst, with the title trimmed and "/" replaced.
    WriteChapterList(m_root, Gbk(" 海贼/王 "), Gbk("第1话"), {"a", "b"}, false);
    EXPECT_EQ(read("lst/海贼_王/第1话.lst"), "a\r\nb\r\n");
    // Equal cleaned names overwrite each other.
    WriteChapterList(m_root, Gbk(" 海贼/王 "), Gbk("第1话"), {"c"}, false);
    EXPECT_EQ(read("lst/海贼_王/第1话.lst"), "c\r\n");

    // A ".." title and chapter become plain names, so nothing is written above the lst folder.
    WriteChapterList(m_root, "..", "..", {"x"}, false);
    EXPECT_EQ(read("lst/___/___.lst"), "x\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_root + "x.lst"));

    // An empty link list, or the cancelled flag, skips the write entirely, so not even the T
    // folder is created.
    WriteChapterList(m_root, "T", "empty", {}, false);
    WriteChapterList(m_root, "T", "cancelled", {"x"}, true);
    EXPECT_FALSE(std::filesystem::exists(m_root + "lst/T"));
}

TEST_F(ListFilesTest, MissingSaveFolderRaises)
{
    // A missing save folder is not created: both writers raise FileError instead.
    EXPECT_THROW(WriteMergedList(m_root + "missing/", "T", {"a"}), FileError);
    EXPECT_THROW(WriteChapterList(m_root + "missing/", "T", "C", {"a"}, false), FileError);
}
