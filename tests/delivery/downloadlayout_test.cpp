// SPDX-License-Identifier: GPL-3.0-or-later
// Request addresses and picture places of the built-in downloader.
#include "drivers/linkcollection.h"
#include "delivery/downloadlayout.h"
#include "support/chapters.h"
#include "text/gbk.h"
#include "text/safename.h"

#include <gtest/gtest.h>

#include <set>

TEST(RequestAddress, DropsEverythingFromTheFirstQuestionMarkAtTheSixthByteOn)
{
    // The second "?" is past the first one, so everything from the first onward is dropped; the
    // fourth row shows trimming and that a space becomes %20 and "#" becomes %23.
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
        // Chapter names containing "/" must not create extra folder levels; the two volumes' first
        // chapters must still give four distinct files.
        record.folder = PictureStem(Gbk("海贼"), Gbk(chapter), 3, RenamedEnding("0.jpg", 0));
        for (int page = 0; page < 2; ++page) {
            const std::string line = RenamedLink("http://h/" + std::to_string(page) + ".jpg", Gbk("海贼"),
                                                 Gbk(chapter), 3, page);
            record.links.push_back(line);
            record.fileNames.push_back(PictureFileName(line));
            const std::string path = layout.place(record, static_cast<size_t>(page)).path();
            // rfind at position 0 is a starts-with test: every path sits directly under the
            // comic's folder with a "海贼_" name.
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
    // One, none or two trailing slashes on the folder all give the same "/out/name" places.
    for (const char* folder : {"/out", "/out/", "/out//"}) {
        DownloadLayout layout = DownloadLayout::Flat(folder);
        for (const auto& [line, path] : rows)
            EXPECT_EQ(layout.place(LooseLinks({line}), 0).path(), path) << folder << " " << line;
    }
}

namespace {

// The places of whole chapters, numbered names included.
std::vector<std::string> Paths(const DownloadLayout& layout, ChapterRecords chapters)
{
    NumberEqualNames(layout, chapters);
    std::vector<std::string> paths;
    for (const ChapterRecord& chapter : chapters)
        for (size_t k = 0; k < chapter.links.size(); ++k)
            paths.push_back(layout.place(chapter, k).path());
    return paths;
}

} // namespace

TEST(DownloadLayout, EqualPlacesOfOneListGetNumberedNames)
{
    const struct Row {
        TextList lines;
        std::vector<std::string> paths;
    } rows[] = {
        {{"http://h/1/01.jpg", "http://h/2/01.jpg", "http://h/3/01.jpg", "http://h/1/02.jpg"},
         {"/out/01.jpg", "/out/01_2.jpg", "/out/01_3.jpg", "/out/02.jpg"}},
        // A numbered name a later picture brings along is taken too.
        {{"http://h/1/01.jpg", "http://h/2/01.jpg", "http://h/3/01_2.jpg"}, {"/out/01.jpg", "/out/01_2.jpg", "/out/01_2_2.jpg"}},
        {{"http://h/1/a", "http://h/2/a", "http://h/3/a.tar.gz", "http://h/4/a.tar.gz"},
         {"/out/a", "/out/a_2", "/out/a.tar.gz", "/out/a.tar_2.gz"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Paths(DownloadLayout::Flat("/out"), {LooseLinks(row.lines)}), row.paths) << row.lines.front();

    // A name near the length limit is cut to make room for its number, part suffix included.
    const std::string longName = std::string(240, 'x') + ".jpg";
    ChapterRecords chapters = {LooseLinks({"http://h/1/" + longName, "http://h/2/" + longName})};
    NumberEqualNames(DownloadLayout::Flat("/out"), chapters);
    EXPECT_EQ(chapters[0].fileNames[0], longName);
    const std::string& cut = chapters[0].fileNames[1];
    EXPECT_TRUE(cut.ends_with("xx_2.jpg")) << cut;
    EXPECT_LE(cut.size() + std::string(kPartSuffix).size(), kNameMax);

    // Chapters whose cleaned names coincide share a folder; their pages no longer replace each other.
    EXPECT_EQ(Paths(DownloadLayout("/save/", "T"),
                    {Chapter("T_C", {"http://h/1.jpg?/T_C_0001.jpg"}), Chapter("T_C", {"http://h/2.jpg?/T_C_0001.jpg"})}),
              (std::vector<std::string>{"/save/down/T/T_C/T_C_0001.jpg", "/save/down/T/T_C/T_C_0001_2.jpg"}));
}
