// SPDX-License-Identifier: GPL-3.0-or-later
// NeighbourChapter over a comic folder of chapter folders and archives side by side.
#include "reading/chapterneighbours.h"

#include "support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(NeighbourChapter, StepsOverTheComicsChaptersInNameOrder)
{
    TempFolder root;
    const fs::path comic = root.path() / "東京";
    for (const char* folder : {"第1话", "第3话", "第9话", "第10话", ".hidden", "第11话", "第12话.cbz"})
        fs::create_directories(comic / folder);
    for (const char* file : {"第1话/01.jpg", "第9话/01.png", "第10话/01.jpg", ".hidden/01.jpg", "第3话/01.jpg.part",
                             "第3话/notes.txt", "第11话/.01.jpg", "第12话.cbz/01.jpg", "第2话.cbz", "第4话.CBZ",
                             "第4话.zip", "第10话.cbz", "第5话.jpg", "notes.txt"})
        root.write("東京/" + std::string(file), "x");
    // Name order: 第1话  第2话.cbz  (第3话: no picture)  第4话.CBZ  第9话  第10话.cbz (and its folder)
    // (第11话: only a hidden picture)  第12话.cbz (a folder so named)
    const std::string at = comic.string() + "/";

    struct Row {
        std::string from;
        int step;
        std::string expected; // "" for none, else a name in the comic folder
    };
    const Row rows[] = {
        {"第1话", -1, ""},
        {"第1话", +1, "第2话.cbz"},
        {"第1话", +2, "第4话.CBZ"},
        {"第2话.cbz", +1, "第4话.CBZ"},
        {"第4话.CBZ", -1, "第2话.cbz"},
        {"第4话.zip", -1, "第2话.cbz"},
        {"第9话/", +1, "第10话.cbz"},
        {"第9话", -1, "第4话.CBZ"},
        {"第10话", -1, "第9话"},
        {"第10话", +1, "第12话.cbz"},
        {"第10话.cbz", -1, "第9话"},
        {"第12话.cbz", +1, ""},
        {"第12话.cbz", -1, "第10话.cbz"},
        {"第3话", -1, "第2话.cbz"}, // opened though it has no picture
        {"第3话", +1, "第4话.CBZ"},
        {"第5话", +1, "第9话"}, // gone since it was opened
        {"第5话", -1, "第4话.CBZ"},
        {"第1话", 0, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NeighbourChapter(at + row.from, row.step), row.expected.empty() ? "" : at + row.expected)
            << row.from << " " << row.step;

    EXPECT_EQ(NeighbourChapter((root.path() / "gone" / "第1话").string(), 1), "");
    EXPECT_EQ(NeighbourChapter("/", 1), "");
}

} // namespace
