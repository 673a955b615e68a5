// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a stored chapter for the reader: archive before folder, nothing for part files, and a
// listed chapter found under the folder name the link collection gives it, long names included.
#include "delivery/chapterondisk.h"

#include "delivery/downloadlayout.h"
#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "support/tempfolder.h"
#include "text/codepage.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(ChapterOnDisk, TakesTheArchiveThenAFolderWithAPicture)
{
    struct Row {
        const char* what;
        std::vector<std::string> files; // under down/漫画/, "/" ending makes a folder
        const char* expected;           // under down/漫画/, "" for none
    };
    const Row rows[] = {
        {"nothing stored", {}, ""},
        {"a folder of pictures", {"第1话/0001.jpg"}, "第1话"},
        {"the archive beside a leftover folder", {"第1话/0001.jpg", "第1话.cbz"}, "第1话.cbz"},
        {"only a part file", {"第1话/0001.jpg.part"}, ""},
        {"an empty folder", {"第1话/"}, ""},
    };
    for (const Row& row : rows) {
        TempFolder save;
        const fs::path comic = save.path() / "down" / "漫画";
        fs::create_directories(comic);
        for (const std::string& file : row.files) {
            fs::create_directories((comic / file).parent_path());
            if (file.back() != '/')
                save.write("down/漫画/" + file, "picture");
        }
        const DownloadLayout layout(codepage::Utf8ToGbk(save.slashed()), codepage::Utf8ToGbk("漫画"));
        ChapterRecord chapter;
        chapter.folder = codepage::Utf8ToGbk("第1话");
        const std::string expected = *row.expected ? (comic / row.expected).string() : "";
        EXPECT_EQ(ChapterOnDisk(layout, chapter), expected) << row.what;
    }
    TempFolder save;
    EXPECT_EQ(ChapterOnDisk(DownloadLayout(save.slashed(), "T"), ChapterRecord{}), "") << "a record without a folder";
}

TEST(ChapterOnDisk, FindsAListedChapterUnderItsCollectedFolderName)
{
    const std::string title = codepage::Utf8ToGbk("海边的图书馆");
    // A name so long that the ending of its first picture decides where the folder name is cut:
    // a link without an extension leaves more room than ".jpg".
    std::string longName;
    for (int i = 0; i < 80; ++i)
        longName += codepage::Utf8ToGbk("长");
    for (const auto& [chapter, firstPicture] : {std::pair{codepage::Utf8ToGbk("第3话"), std::string("a.jpg")},
                                                std::pair{longName, std::string("a")}}) {
        TempFolder save;
        const DownloadLayout layout(save.slashed(), title);
        ChapterRecord record;
        record.folder = PictureStem(title, chapter, 3, RenamedEnding(firstPicture, 0));
        const std::string folder = files::NativePath(layout.chapterFolder(record));
        fs::create_directories(folder);
        EXPECT_EQ(ListedChapterOnDisk(layout, title, chapter, 3), "") << "an empty folder is nothing to read";
        std::ofstream(folder + "/0001" + firstPicture.substr(1) + ".jpg") << "picture";
        EXPECT_EQ(ListedChapterOnDisk(layout, title, " " + chapter + " ", 3), folder);
    }
}

} // namespace
