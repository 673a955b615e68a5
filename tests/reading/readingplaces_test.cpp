// SPDX-License-Identifier: GPL-3.0-or-later
// ReadingPlaces: kept across instances, any path bytes, damaged and unwritable files, the 500 kept.
#include "reading/readingplaces.h"

#include "support/tempfolder.h"
#include "text/codepage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Both instances open the file before either writes, and third must see entries from both, so a
// write keeps what another instance wrote since it opened.
TEST(ReadingPlaces, WhatOneReaderWritesTheNextReads)
{
    TempFolder folder;
    // Its data folder does not exist yet.
    const std::string file = (folder.path() / "data" / "inkreel.reading").string(); // folder made on write
    ReadingPlaces first(file);
    ReadingPlaces second(file); // opened before first writes, as a second reader window
    EXPECT_EQ(first.lastPage("/comic/第1话"), 0);
    EXPECT_FALSE(first.rightToLeft("/comic"));

    // A trailing slash does not change the key: set with one and read without, and the reverse for
    // /comic.
    EXPECT_TRUE(first.setLastPage("/comic/第1话/", 7));
    EXPECT_TRUE(first.setRightToLeft("/comic", true));
    EXPECT_TRUE(first.setRightToLeft("/other", true));
    EXPECT_TRUE(second.setLastPage("/comic/第2话.cbz", 3));
    // The later write wins for /other, so third reads false.
    EXPECT_TRUE(second.setRightToLeft("/other/", false));

    const ReadingPlaces third(file);
    EXPECT_EQ(third.lastPage("/comic/第1话"), 7);
    EXPECT_EQ(third.lastPage("/comic/第2话.cbz"), 3);
    EXPECT_EQ(third.lastPage("/comic/第3话"), 0);
    EXPECT_TRUE(third.rightToLeft("/comic/"));
    EXPECT_FALSE(third.rightToLeft("/other"));
}

// Bytes that are not UTF-8, control characters, tabs, newlines, backslashes and # in paths all
// come back as set.
TEST(ReadingPlaces, EveryPathByteButNulComesBack)
{
    TempFolder folder;
    const std::string file = (folder.path() / "inkreel.reading").string();
    const std::vector<std::string> paths = {
        "/c/\xff\xfe",    "/c/line\nbreak", "/c/tab\there", "/c/cr\rx",  "/c/back\\slash\\x41",
        "/c/\x01\x7f\x1b", "/漫画/第1话",      "/c/\xe0\x80\x80", "/c/\xed\xa0\x80", "/c/\xf4\x90\x80\x80",
        "/c/cut\xe6\xbc",  "/c/page\t3\t/x", "/c/#",
    };
    {
        ReadingPlaces places(file);
        for (size_t i = 0; i < paths.size(); ++i)
            ASSERT_TRUE(places.setLastPage(paths[i], static_cast<int>(i) + 1));
        // The newline is part of this key, so "/c/\xff" without it stays false.
        ASSERT_TRUE(places.setRightToLeft("/c/\xff\n", true));
    }
    const ReadingPlaces places(file);
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(places.lastPage(paths[i]), static_cast<int>(i) + 1) << i;
    EXPECT_TRUE(places.rightToLeft("/c/\xff\n"));
    EXPECT_FALSE(places.rightToLeft("/c/\xff"));

    // One line per entry behind the header, and text an editor can open.
    const std::string text = folder.read("inkreel.reading");
    // 1 header + 13 page lines + 1 rtl line = 15 newlines, so newlines inside paths must be
    // escaped, and the file stays valid UTF-8 despite the raw bytes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(1 + paths.size() + 1));
    EXPECT_TRUE(codepage::IsValidUtf8(text));
}

// One bad line, a wrong header or no header makes the whole file read as empty, even the good
// line, and the next write replaces the file.
TEST(ReadingPlaces, ADamagedFileReadsAsEmptyAndIsWrittenAnew)
{
    const std::string header = "# inkreel reading places 1\n";
    const std::string good = "page\t4\t/c/1\n";
    for (const std::string& content : {
             std::string("\x89PNG\r\n\x1a\n\0\0", 10),
             std::string(""),
             good,                                            // no header
             "# inkreel reading places 9\n" + good,
             header + good + "page\tfour\t/c/2\n",
             header + good + "page\t-1\t/c/2\n",
             header + good + "page\t99999999999\t/c/2\n",
             header + good + "page\t4\n",
             header + good + "page\t4\t/c/\\q\n",
             header + good + "page\t4\t/c/\\x4\n",
             header + good + "rtl\t\n",
             header + good + "bookmark\t/c/2\n",
         }) {
        TempFolder folder;
        folder.write("inkreel.reading", content);
        ReadingPlaces places((folder.path() / "inkreel.reading").string());
        EXPECT_EQ(places.lastPage("/c/1"), 0) << content;
        EXPECT_TRUE(places.setLastPage("/c/3", 2));
        EXPECT_EQ(ReadingPlaces((folder.path() / "inkreel.reading").string()).lastPage("/c/3"), 2);
    }
    TempFolder folder;
    // A blank line between entries is allowed, and an rtl line sets rightToLeft for its path.
    folder.write("inkreel.reading", header + good + "\nrtl\t/c\n");
    const ReadingPlaces places((folder.path() / "inkreel.reading").string());
    EXPECT_EQ(places.lastPage("/c/1"), 4);
    EXPECT_TRUE(places.rightToLeft("/c"));
}

// One path runs through a plain file and the other is a folder; writes fail, yet lookups still see
// the change.
TEST(ReadingPlaces, AFileThatCannotBeWrittenGivesFalseAndMemoryKeepsTheChange)
{
    TempFolder folder;
    folder.write("plain-file", "x");
    std::filesystem::create_directory(folder.path() / "a-folder");
    for (const std::string& file : {(folder.path() / "plain-file" / "inkreel.reading").string(),
                                    (folder.path() / "a-folder").string()}) {
        ReadingPlaces places(file);
        EXPECT_FALSE(places.setLastPage("/c/1", 5)) << file;
        EXPECT_FALSE(places.setRightToLeft("/c", true)) << file;
        EXPECT_EQ(places.lastPage("/c/1"), 5);
        EXPECT_TRUE(places.rightToLeft("/c"));
    }
    // Neither target was touched by the failed writes.
    EXPECT_EQ(folder.read("plain-file"), "x");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "a-folder"));
}

// After kKept entries, using /c/0 again makes /c/1 the least recent, so adding /c/new drops it.
TEST(ReadingPlaces, KeepsTheMostRecentlyUsedChapters)
{
    TempFolder folder;
    const std::string file = (folder.path() / "inkreel.reading").string();
    {
        ReadingPlaces places(file);
        // Page i + 1 makes /c/499 hold 500.
        for (int i = 0; i < static_cast<int>(ReadingPlaces::kKept); ++i)
            ASSERT_TRUE(places.setLastPage("/c/" + std::to_string(i), i + 1));
        ASSERT_TRUE(places.setLastPage("/c/0", 9)); // used again: now the most recent
        ASSERT_TRUE(places.setLastPage("/c/new", 1));
        // The drop shows at once in memory, and again after reopening.
        EXPECT_EQ(places.lastPage("/c/1"), 0);
    }
    const ReadingPlaces places(file);
    EXPECT_EQ(places.lastPage("/c/0"), 9);
    EXPECT_EQ(places.lastPage("/c/1"), 0);
    EXPECT_EQ(places.lastPage("/c/2"), 3);
    EXPECT_EQ(places.lastPage("/c/499"), 500);
    EXPECT_EQ(places.lastPage("/c/new"), 1);
}

} // namespace
