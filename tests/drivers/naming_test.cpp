// SPDX-License-Identifier: GPL-3.0-or-later
// Picture file names given by auto-rename.
#include "drivers/linkcollection.h"
#include "text/codepage.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

TEST(PageNumberText, PadsToFourDigits)
{
    const std::pair<int, const char*> rows[] = {{0, "0001"}, {41, "0042"}, {998, "0999"}, {999, "1000"}, {12344, "12345"}};
    for (const auto& [index, text] : rows)
        EXPECT_EQ(PageNumberText(index), text) << index;
}

TEST(PictureFileName, LastPartPicAsJpgTrimmed)
{
    const std::pair<const char*, const char*> rows[] = {
        {"http://h/a/b/001.pic", "001.jpg"},
        {"http://h/a/b/001.pic.pic", "001.jpg.pic"},
        {"noslash.png", "noslash.png"},
        {"http://h/a/ 7.gif ", "7.gif"},
        {"http://h/a/", ""},
    };
    for (const auto& [link, name] : rows)
        EXPECT_EQ(PictureFileName(link), name) << link;
}

TEST(RenamedLink, Table)
{
    struct Row {
        const char* link;
        const char* title;
        const char* chapter;
        int site;
        int index;
        const char* expected;
    } rows[] = {
        {"http://h/p/01.pic", "T", "C", 3, 0, "http://h/p/01.pic?/T_C_0001.jpg"},
        {"http://h/p/01.jpg", " 海贼 ", "第1话", 3, 41, "http://h/p/01.jpg?/海贼_第1话_0042.jpg"},
        // The title inside the chapter name is not repeated.
        {"http://h/p/01.jpg", "海贼", "海贼 第1话", 3, 0, "http://h/p/01.jpg?/海贼 第1话_0001.jpg"},
        // Gallery-like sites leave the title out.
        {"http://h/p/01.jpg", "Gallery", "Set 1", 21, 999, "http://h/p/01.jpg?/Set 1_1000.jpg"},
        {"http://h/p/01.jpg", "Gallery", "Set 1", 35, 0, "http://h/p/01.jpg?/Set 1_0001.jpg"},
        // No extension, or a path-like text after the last dot.
        {"http://h/p/picture", "T", "C", 3, 0, "http://h/p/picture?/T_C_0001"},
        {"http://h.x/p:8080", "T", "C", 3, 0, "http://h.x/p:8080?/T_C_0001"},
        // An empty title still gives the leading "_".
        {"http://h/p/1.png", "", "C", 3, 0, "http://h/p/1.png?/_C_0001.png"},
        // Title and chapter become names of their own before the join, so a "/" or a line break
        // never cuts the name or adds a line.
        {"http://h/p/1.png", "A/B", "C", 3, 0, "http://h/p/1.png?/A_B_C_0001.png"},
        {"http://h/p/1.png", "T", "第1卷/第1话", 3, 0, "http://h/p/1.png?/T_第1卷_第1话_0001.png"},
        {"http://h/p/1.png", "T", "C\r\nhttp://x/", 3, 0, "http://h/p/1.png?/T_C__http___x__0001.png"},
    };
    for (const Row& row : rows) {
        const std::string line = RenamedLink(Gbk(row.link), Gbk(row.title), Gbk(row.chapter), row.site, row.index);
        EXPECT_EQ(line, Gbk(row.expected)) << row.expected;
    }
    EXPECT_EQ(PictureFileName(RenamedLink("http://h/p/1.png", "A/B", "C", 3, 0)), "A_B_C_0001.png");

    // Names too long for a file keep their page number and stay apart.
    std::string longTitle, longChapter;
    for (int i = 0; i < 90; ++i) {
        longTitle += Gbk("漫");
        longChapter += Gbk("话");
    }
    const std::string first = PictureFileName(RenamedLink("http://h/1.jpg", longTitle, longChapter, 3, 0));
    const std::string second = PictureFileName(RenamedLink("http://h/2.jpg", longTitle, longChapter, 3, 1));
    EXPECT_EQ(first.substr(first.size() - 9), "_0001.jpg");
    EXPECT_EQ(second.substr(second.size() - 9), "_0002.jpg");
    EXPECT_LE(codepage::GbkToUtf8(first).size(), 255u - 16u);
    EXPECT_NE(first.find(Gbk("漫_话")), std::string::npos) << "both parts keep a share of the name";
}
