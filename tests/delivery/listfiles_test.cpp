// List files: names, format, and names that must stay inside their folder.
#include "delivery/listfiles.h"
#include "text/errors.h"
#include "text/codepage.h"
#include "support/tempfolder.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ListFilesTest : public ::testing::Test {
protected:
    std::string read(const std::string& relativeUtf8) const { return ReadFileBytes(m_root + relativeUtf8); }

    TempFolder m_folder;
    const std::string m_root = m_folder.slashed();
};

} // namespace

TEST_F(ListFilesTest, MergedFileNamedFromTheTitleWithCrLfAfterEveryLine)
{
    WriteMergedList(m_root, " A/B:C? ", {"http://h/1.jpg", "http://h/2.jpg"});
    EXPECT_EQ(read(" A_B_C_ .lst"), "http://h/1.jpg\r\nhttp://h/2.jpg\r\n");
    WriteMergedList(m_root, " A/B:C? ", {"http://h/3.jpg"});
    EXPECT_EQ(read(" A_B_C_ .lst"), "http://h/3.jpg\r\n");
}

TEST_F(ListFilesTest, ChapterFilesUseTrimmedSafeFoldersAndSkipWhenEmptyOrCancelled)
{
    WriteChapterList(m_root, Gbk(" 海贼/王 "), Gbk("第1话"), {"a", "b"}, false);
    EXPECT_EQ(read("lst/海贼_王/第1话.lst"), "a\r\nb\r\n");
    // Equal cleaned names overwrite each other.
    WriteChapterList(m_root, Gbk(" 海贼/王 "), Gbk("第1话"), {"c"}, false);
    EXPECT_EQ(read("lst/海贼_王/第1话.lst"), "c\r\n");

    WriteChapterList(m_root, "..", "..", {"x"}, false);
    EXPECT_EQ(read("lst/___/___.lst"), "x\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_root + "x.lst"));

    WriteChapterList(m_root, "T", "empty", {}, false);
    WriteChapterList(m_root, "T", "cancelled", {"x"}, true);
    EXPECT_FALSE(std::filesystem::exists(m_root + "lst/T"));
}

TEST_F(ListFilesTest, MissingSaveFolderRaises)
{
    EXPECT_THROW(WriteMergedList(m_root + "missing/", "T", {"a"}), FileError);
    EXPECT_THROW(WriteChapterList(m_root + "missing/", "T", "C", {"a"}, false), FileError);
}
