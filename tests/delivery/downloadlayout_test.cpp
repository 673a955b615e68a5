// Request addresses and picture places of the built-in downloader.
#include "drivers/linkcollection.h"
#include "delivery/downloadlayout.h"
#include "support/chapters.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <set>

TEST(RequestAddress, DropsEverythingFromTheFirstQuestionMarkAtTheSixthByteOn)
{
    const std::pair<std::string, std::string> rows[] = {
        {"http://h/p/a.jpg?/T_C_0001.jpg", "http://h/p/a.jpg"},
        {"http://h/p/a.jpg?x=1&y=2?/T_C_0001.jpg", "http://h/p/a.jpg"},
        {"http://h/p/a.jpg", "http://h/p/a.jpg"},
        {" http://h/a b#.jpg ?/n", "http://h/a%20b%23.jpg"},
        {"abcde?x", "abcde"},        // "?" at the sixth byte
        {"abcd?xy", "abcd?xy"},      // "?" within the first five: the line is the address
    };
    for (const auto& [line, address] : rows)
        EXPECT_EQ(RequestAddress(line), address) << line;
}

TEST(DownloadLayout, PlacesEachPictureInsideItsComicFolder)
{
    struct Row {
        std::string title;
        std::string folder; // the chapter record's
        std::string line;
        std::string path;   // relative to the save folder
    } rows[] = {
        {"T", "T_C", "http://h/a.jpg?/T_C_0001.jpg", "down/T/T_C/T_C_0001.jpg"},
        {" T ", "T_C", "http://h/a.jpg?/T_C_0001.pic", "down/T/T_C/T_C_0001.jpg"},
        {"T", "C", "http://h/a.jpg?/C_0001.jpg", "down/T/C/C_0001.jpg"},
        {"A/B", "A_B_C", "http://h/a.jpg?/A_B_C_0001.jpg", "down/A_B/A_B_C/A_B_C_0001.jpg"},
        {"..", "..", "http://h/a.jpg?/.._0001.jpg", "down/___/___/.._0001.jpg"},
        {"", "", "http://h/a.jpg?/_0001.jpg", "down/_/_0001.jpg"},
        {"T", " :", "http://h/a.jpg?/ :_0001.jpg", "down/T/_/__0001.jpg"},
        {"T", "T_C", "http://h/dir/", "down/T/T_C/_"},
        // A picture without a renamed name still goes in its own chapter's folder.
        {"T", "T_C", "http://h/cover.jpg", "down/T/T_C/cover.jpg"},
        // An extension with "_" does not move the picture to another folder.
        {"T", "T_C", "http://h/a.j_g?/T_C_0001.j_g", "down/T/T_C/T_C_0001.j_g"},
    };
    for (const Row& row : rows) {
        DownloadLayout layout("/save/", row.title);
        EXPECT_EQ(layout.place(Chapter(row.folder, {row.line}), 0).path(), "/save/" + row.path) << row.line;
    }
}

TEST(DownloadLayout, ChaptersWithASlashKeepTheirOwnFoldersAndFiles)
{
    DownloadLayout layout("/save/", Gbk("海贼"));
    std::set<std::string> paths;
    for (const char* chapter : {"第1卷/第1话", "第2卷/第1话"}) {
        ChapterRecord record;
        record.folder = PictureStem(Gbk("海贼"), Gbk(chapter), 3, RenamedEnding("0.jpg", 0));
        for (int page = 0; page < 2; ++page) {
            const std::string line = RenamedLink("http://h/" + std::to_string(page) + ".jpg", Gbk("海贼"),
                                                 Gbk(chapter), 3, page);
            record.links.push_back(line);
            record.fileNames.push_back(PictureFileName(line));
            const std::string path = layout.place(record, static_cast<size_t>(page)).path();
            EXPECT_EQ(path.rfind(Gbk("/save/down/海贼/海贼_"), 0), 0u) << path;
            paths.insert(path);
        }
    }
    EXPECT_EQ(paths.size(), 4u) << "four pictures, four files";
}

TEST(DownloadLayout, FlatPutsEveryPictureStraightIntoItsFolder)
{
    const std::pair<std::string, std::string> rows[] = {
        {"http://h/p/0001.jpg?/Bench_Ch1_0001.jpg", "/out/Bench_Ch1_0001.jpg"},
        {"http://h/p/0002.jpg", "/out/0002.jpg"},
        {"http://h/p/a.jpg?/x/../.._0001.pic", "/out/.._0001.jpg"},
        {"http://h/dir/", "/out/_"},
    };
    for (const char* folder : {"/out", "/out/", "/out//"}) {
        DownloadLayout layout = DownloadLayout::Flat(folder);
        for (const auto& [line, path] : rows)
            EXPECT_EQ(layout.place(LooseLinks({line}), 0).path(), path) << folder << " " << line;
    }
}
