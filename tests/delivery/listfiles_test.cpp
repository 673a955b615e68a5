// List files: names, format, and names that must stay inside their folder.
#include "delivery/listfiles.h"
#include "platform/errors.h"
#include "platform/codepage.h"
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

TEST(SafeName, ReplacesTheNineCharacters)
{
    EXPECT_EQ(SafeName("A/B:C?"), "A_B_C_");
    EXPECT_EQ(SafeName("a\\b*c<d>e|f\"g"), "a_b_c_d_e_f_g");
    EXPECT_EQ(SafeName(" keep . spaces "), " keep . spaces ");
    // The second bytes of 東 (7C "|"), 淺 (5C "\\") and 億 (7C) are not characters of their own.
    EXPECT_EQ(SafeName(Gbk("東京|淺草\\億萬")), Gbk("東京_淺草_億萬"));
}

TEST(SafeComponent, StaysInsideItsFolder)
{
    const std::pair<std::string, std::string> rows[] = {
        {"..", "___"}, {".", "__"}, {"", "_"}, {"  ", "_"}, {" ../.. ", ".._.."},
        {std::string("a\0b", 3), "a_b"}, {" Title ", "Title"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(SafeComponent(in), out) << in;

    // A very long Chinese name is cut at a character boundary to fit a file name.
    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += Gbk("漫");
    const std::string cut = SafeComponent(longName, 4);
    const std::string utf8 = codepage::GbkToUtf8(cut);
    EXPECT_LE(utf8.size() + 4, 255u);
    EXPECT_EQ(codepage::Utf8ToGbk(utf8), cut);
    EXPECT_GT(cut.size(), 100u);
}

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
