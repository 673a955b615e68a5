// SPDX-License-Identifier: GPL-3.0-or-later
// A chapter folder packed into its CBZ: only when complete, in page order, the folder gone after.
#include "delivery/chapterarchive.h"

#include "support/command.h"
#include "support/tempfolder.h"
#include "text/codepage.h"
#include "text/errors.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Chapter {
    TempFolder root;
    std::string folder = codepage::Utf8ToGbk(root.path().string() + "/東京_第1话");
    std::string archive = root.path().string() + "/東京_第1话.cbz";
    // In page order, which is not the order of their names.
    std::vector<std::string> names;

    Chapter()
    {
        fs::create_directory(root.path() / "東京_第1话");
        for (const char* name : {"東京_第1话_0002.jpg", "東京_第1话_0001.jpg", "東京_第1话_0010.jpg"})
            names.push_back(codepage::Utf8ToGbk(name));
    }
    void store(size_t i, size_t size)
    {
        root.write("東京_第1话/" + codepage::GbkToUtf8(names[i]), std::string(size, static_cast<char>('a' + i)));
    }
};

ComicInfo Info()
{
    ComicInfo info;
    info.series = codepage::Utf8ToGbk("東京");
    info.title = codepage::Utf8ToGbk("第1话");
    info.number = 1;
    info.count = 2;
    return info;
}

TEST(ChapterArchive, PacksEveryPictureInPageOrderThenRemovesTheFolder)
{
    Chapter chapter;
    chapter.store(0, 6000);
    chapter.store(1, 7001);
    chapter.store(2, 5002);

    ASSERT_TRUE(ArchiveChapter(chapter.folder, chapter.names, Info()));

    const std::string quoted = ShellQuoted(chapter.archive);
    EXPECT_EQ(RunCommand("unzip -tq " + quoted).status, 0);
    EXPECT_EQ(RunCommand("unzip -Z1 " + quoted).output,
              "ComicInfo.xml\n東京_第1话_0002.jpg\n東京_第1话_0001.jpg\n東京_第1话_0010.jpg\n");
    EXPECT_EQ(RunCommand("unzip -p " + quoted + " 東京_第1话_0001.jpg").output, std::string(7001, 'b'));
    const std::string xml = RunCommand("unzip -p " + quoted + " ComicInfo.xml").output;
    EXPECT_NE(xml.find("<Page Image=\"1\" ImageSize=\"7001\" />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<PageCount>3</PageCount>"), std::string::npos) << xml;
    EXPECT_FALSE(fs::exists(chapter.root.path() / "東京_第1话"));
}

TEST(ChapterArchive, AChapterWithAMissingPictureKeepsItsFolderAndGetsNoArchive)
{
    Chapter chapter;
    chapter.store(0, 6000);
    chapter.store(2, 5002);

    EXPECT_FALSE(ArchiveChapter(chapter.folder, chapter.names, Info()));
    EXPECT_FALSE(fs::exists(chapter.archive));
    EXPECT_EQ(std::distance(fs::directory_iterator(chapter.root.path() / "東京_第1话"), {}), 2);

    chapter.store(1, 7001); // the next run completes it
    EXPECT_TRUE(ArchiveChapter(chapter.folder, chapter.names, Info()));
    EXPECT_TRUE(fs::exists(chapter.archive));
}

} // namespace
