// SPDX-License-Identifier: GPL-3.0-or-later
// ChapterPages: name order, folders and CBZ archives (also hostile ones), and what cannot be opened.
#include "reading/chapterpages.h"

#include "delivery/chapterarchive.h"
#include "platform/zipwriter.h"
#include "reading/comicinfotext.h"
#include "reading/readingtesting.h"
#include "text/codepage.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Collects name(i) for every index below count(), so a whole order is compared in one check.
std::vector<std::string> Names(const ChapterPages& pages)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < pages.count(); ++i)
        names.push_back(pages.name(i));
    return names;
}

// NameBefore must be a strict order for std::sort, so each row is checked both ways and against
// itself.
TEST(NameBefore, NumbersByValueTheRestByteByByte)
{
    struct Row {
        const char* a;
        const char* b;
    };
    // Each row: a comes strictly before b.
    const Row rows[] = {
        {"2.jpg", "10.jpg"},
        {"page9.jpg", "page10.jpg"},
        {"a2b", "a10a"},
        {"01", "1"}, // equal by value, then by text
        {"001.jpg", "01.jpg"},
        {"007.jpg", "8.jpg"},
        {"99999999999999999999", "100000000000000000000"},
        {"B", "a"}, // bytes, not letters
        {"x.jpg", "x1.jpg"},
        {"第2话", "第10话"},
        {"", "0"},
        {"v1c9", "v1c10"},
        {"v2c1", "v10c1"},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(NameBefore(row.a, row.b)) << row.a << " < " << row.b;
        EXPECT_FALSE(NameBefore(row.b, row.a)) << row.b << " < " << row.a;
        EXPECT_FALSE(NameBefore(row.a, row.a)) << row.a;
    }

    // Equal values tie-break byte by byte on the whole name: "0.jpg" precedes "00.jpg" since '.'
    // is below '0', and "001" precedes "01", which precedes "1"; "10" precedes "011" because 10 is
    // below 11.
    const std::vector<std::string> sorted = {"0.jpg", "00.jpg", "001.jpg", "01.jpg", "1.jpg", "2.jpg",
                                             "9.jpg", "10.jpg", "011.jpg", "100.jpg", "a.jpg", "a1.jpg"};
    std::vector<std::string> shuffled = sorted;
    // Reversing then rotating by five gives a fixed shuffle, which the sort must undo.
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(), NameBefore);
    EXPECT_EQ(shuffled, sorted);
}

TEST(ChapterPages, AFolderGivesItsPicturesInNameOrder)
{
    TempFolder root;
    fs::create_directories(root.path() / "c" / "sub");
    fs::create_directories(root.path() / "c" / "folder.jpg");
    const std::map<std::string, std::string> files = {
        {"c/10.jpg", PageBytes(10)}, {"c/2.JPG", PageBytes(2)},      {"c/1.png", PageBytes(1)},
        {"c/3.WebP", PageBytes(3)},  {"c/4.gif", PageBytes(4)},      {"c/5.jpeg", PageBytes(5)},
        {"c/6.bmp", PageBytes(6)},   {"c/.7.jpg", "hidden"},         {"c/8.jpg.part", "downloading"},
        {"c/notes.txt", "text"},     {"c/sub/9.jpg", "in a sub-folder"}, {"c/jpg", "no extension"},
    };
    for (const auto& [name, bytes] : files)
        root.write(name, bytes);

    // Opened with a trailing slash, path() gives the folder back without it.
    const auto pages = ChapterPages::Open(root.slashed() + "c/");
    EXPECT_EQ(pages->path(), root.slashed() + "c");
    // 10.jpg sorts last because numbers compare by value.
    EXPECT_EQ(Names(*pages), (std::vector<std::string>{"1.png", "2.JPG", "3.WebP", "4.gif", "5.jpeg", "6.bmp", "10.jpg"}));
    EXPECT_EQ(pages->series(), "");
    EXPECT_EQ(pages->title(), "");
    for (size_t i = 0; i < pages->count(); ++i)
        EXPECT_TRUE(pages->bytes(i) == files.at("c/" + pages->name(i))) << pages->name(i);
    // An index equal to count() reads as an empty string.
    EXPECT_EQ(pages->bytes(pages->count()), "");

    // The page list stays as it was at Open, yet bytes(6) then reads empty, so page bytes come
    // from the file at the time of the call.
    fs::remove(root.path() / "c" / "10.jpg");
    EXPECT_TRUE(pages->bytes(6).empty());
}

std::string GoodArchive(const TempFolder& root, const std::string& name)
{
    ZipWriter zip((root.path() / name).string());
    zip.addBytes("1.jpg", PageBytes(1));
    zip.addBytes("2.jpg", PageBytes(2));
    zip.close();
    return (root.path() / name).string();
}

// Each row makes something at its path; Open must throw ReadError naming both the path and the
// row's reason.
TEST(ChapterPages, WhatHoldsNoPageThrowsReadErrorNamingThePath)
{
    TempFolder root;
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Row rows[] = {
        {"missing", [](const fs::path&) {}, "No such file"},
        {"empty", [](const fs::path& p) { fs::create_directory(p); }, "no picture"},
        {"unfinished", [&](const fs::path& p) {
             // Only a .part download, a hidden picture and a text file, none of which counts as a
             // page.
             fs::create_directory(p);
             root.write("unfinished/1.jpg.part", "x");
             root.write("unfinished/.2.jpg", "x");
             root.write("unfinished/info.txt", "x");
         }, "no picture"},
        {"page.jpg", [&](const fs::path&) { root.write("page.jpg", PageBytes(1)); }, "neither"},
        {"text.cbz", [&](const fs::path&) { root.write("text.cbz", std::string(3000, 'x')); }, "Not a zip archive"},
        {"empty.cbz", [&](const fs::path&) { root.write("empty.cbz", ""); }, "Not a zip archive"},
        {"half.cbz", [&](const fs::path& p) {
             // whole.zip goes into the same root; the cut copy loses the central directory at the
             // end.
             const std::string whole = ReadFileBytes(GoodArchive(root, "whole.zip"));
             root.write(p.filename().string(), whole.substr(0, whole.size() / 2));
         }, "Not a zip archive"},
        {"text-only.zip", [&](const fs::path& p) {
             // A whole archive holding ComicInfo.xml and text but no picture.
             ZipWriter zip(p.string());
             zip.addBytes("ComicInfo.xml", "<ComicInfo/>");
             zip.addBytes("readme.txt", "x");
             zip.close();
         }, "no picture"},
    };
    for (const Row& row : rows) {
        const fs::path path = root.path() / row.name;
        row.make(path);
        try {
            ChapterPages::Open(path.string());
            ADD_FAILURE() << row.name << " opened";
        } catch (const ReadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(row.why), std::string::npos) << message;
        }
    }
}

// Packs the chapter the way the downloader does, with GBK folder, file names and ComicInfo, and
// expects UTF-8 back from the reader.
TEST(ChapterPages, AnArchiveFromTheDownloaderGivesItsPagesAndComicInfo)
{
    TempFolder root;
    const std::string folder = root.slashed() + "第1话";
    fs::create_directory(folder);
    // Files get PageBytes 0, 1, 2 in this list order, so after name sorting 第1话_1.png at index 0
    // holds PageBytes(2) and 第1话_10.jpg at index 2 holds PageBytes(0).
    const std::vector<std::string> names = {"第1话_10.jpg", "第1话_2.jpg", "第1话_1.png"};
    for (size_t i = 0; i < names.size(); ++i)
        root.write("第1话/" + names[i], PageBytes(static_cast<int>(i)));
    ComicInfo info;
    // The ampersand, angle brackets and quotes must survive escaping into ComicInfo.xml and come
    // back decoded.
    info.series = codepage::Utf8ToGbk("東京 & <Tokyo>");
    info.title = codepage::Utf8ToGbk("第1话 \"1\"");
    std::vector<std::string> gbkNames;
    for (const std::string& name : names)
        gbkNames.push_back(codepage::Utf8ToGbk(name));
    ASSERT_TRUE(ArchiveChapter(codepage::Utf8ToGbk(folder), gbkNames, info));

    // ArchiveChapter writes the folder's path plus ".cbz"; renaming it to ".CBZ" checks the
    // extension matches in either case.
    fs::rename(folder + ".cbz", folder + ".CBZ");
    const auto pages = ChapterPages::Open(folder + ".CBZ");
    EXPECT_EQ(Names(*pages), (std::vector<std::string>{"第1话_1.png", "第1话_2.jpg", "第1话_10.jpg"}));
    EXPECT_EQ(pages->series(), "東京 & <Tokyo>");
    EXPECT_EQ(pages->title(), "第1话 \"1\"");
    EXPECT_TRUE(pages->bytes(0) == PageBytes(2));
    EXPECT_TRUE(pages->bytes(1) == PageBytes(1));
    EXPECT_TRUE(pages->bytes(2) == PageBytes(0));
    EXPECT_TRUE(pages->bytes(3).empty());
}

// Entries whose names climb out, are absolute, use backslashes or a drive, are folders, sit under
// __MACOSX, or unpack to 65 MiB must not be listed, and Open must extract nothing.
TEST(ChapterPages, AnArchiveShowsOnlyPagesThatStayInsideItAndWritesNothing)
{
    TempFolder root;
    fs::create_directory(root.path() / "comic");
    // 65 << 20 is 68157440 zero bytes; deflated, it takes little room in the archive, yet it must
    // not appear among the pages.
    const std::string big(size_t{65} << 20, '\0');
    WriteRawZip(root.path() / "comic" / "hostile.cbz",
                {
                    {"../evil.jpg", "evil"},
                    {"/abs.jpg", "absolute"},
                    {"a\\..\\b.jpg", "back out"},
                    {"sub/../../up.jpg", "up"},
                    {"C:/drive.jpg", "drive"},
                    {"\\root.jpg", "root"},
                    {"folder.jpg/", ""},
                    {"__MACOSX/._1.jpg", "resource fork"},
                    {"big.jpg", big, true},
                    {"10.jpg", PageBytes(10), true},
                    {"2.jpg", PageBytes(2)},
                    {"sub/3.jpg", PageBytes(3)},
                    {"x..y.jpg", PageBytes(4)},
                });
    const auto before = Snapshot(root.path());

    const auto pages = ChapterPages::Open((root.path() / "comic" / "hostile.cbz").string());
    // sub/3.jpg keeps its folder in its name, and x..y.jpg shows that two dots inside a name are
    // not taken as climbing out.
    EXPECT_EQ(Names(*pages), (std::vector<std::string>{"2.jpg", "10.jpg", "sub/3.jpg", "x..y.jpg"}));
    for (size_t i = 0; i < pages->count(); ++i)
        EXPECT_FALSE(pages->bytes(i).empty()) << pages->name(i);
    // Index 1 is 10.jpg after sorting, a deflated entry, so this checks that inflation gives the
    // exact bytes.
    EXPECT_TRUE(pages->bytes(1) == PageBytes(10));
    EXPECT_EQ(Snapshot(root.path()), before);
}

// The offset of `needle` in the file, which must hold it once.
size_t OnlyPlaceOf(const std::string& haystack, const std::string& needle)
{
    // The second find must fail: were the needle there twice, edits at the returned offset might
    // hit the wrong copy.
    const size_t at = haystack.find(needle);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(haystack.find(needle, at + 1), std::string::npos);
    return at;
}

// Three stored pages; page 1's data is damaged and page 3's size fields lie, so both must read
// empty while page 2 reads whole.
TEST(ChapterPages, ADamagedOrLyingEntryReadsAsEmpty)
{
    TempFolder root;
    const fs::path file = root.path() / "c.cbz";
    WriteRawZip(file, {{"1.jpg", PageBytes(1)}, {"2.jpg", PageBytes(2)}, {"3.jpg", PageBytes(3)}});
    std::string bytes = ReadFileBytes(file);
    // Page 1: ten bytes flipped inside its stored data, so its CRC fails.
    const size_t first = OnlyPlaceOf(bytes, PageBytes(1));
    // Stored entries keep page bytes verbatim in the file, which is why find located them;
    // flipping ten keeps the length but breaks the CRC.
    for (size_t i = 100; i < 110; ++i)
        bytes[first + i] = static_cast<char>(~bytes[first + i]);
    // Page 3: both its headers say it unpacks to 100 bytes, which a reader trusting them
    // would take as the whole page.
    const size_t local = bytes.find("3.jpg") - 30, central = bytes.rfind("3.jpg") - 46;
    // A local header is 30 bytes up to its name and a central one 46, so the signatures confirm
    // both offsets.
    ASSERT_EQ(bytes.substr(local, 4), "PK\x03\x04");
    ASSERT_EQ(bytes.substr(central, 4), "PK\x01\x02");
    // The uncompressed size sits 22 bytes into the local header and 24 into the central one; both
    // become 100, little-endian.
    for (const size_t size : {local + 22, central + 24})
        bytes.replace(size, 4, std::string("\x64\0\0\0", 4));
    root.write("c.cbz", bytes);

    const auto pages = ChapterPages::Open(file.string());
    ASSERT_EQ(pages->count(), 3u);
    EXPECT_TRUE(pages->bytes(0).empty());
    EXPECT_TRUE(pages->bytes(1) == PageBytes(2));
    EXPECT_TRUE(pages->bytes(2).empty());
}

// 24 pages of 40000 bytes, even ones deflated, each read 20 times by two threads at once and
// compared with its expected bytes.
TEST(ChapterPages, TwoThreadsReadAnArchiveAtOnce)
{
    TempFolder root;
    std::vector<RawEntry> entries;
    for (int i = 0; i < 24; ++i)
        entries.push_back({std::to_string(i) + ".jpg", PageBytes(i, 40000), i % 2 == 0});
    WriteRawZip(root.path() / "c.cbz", entries);
    const auto pages = ChapterPages::Open((root.path() / "c.cbz").string());

    // Both start together and walk the pages in opposite directions, so their reads overlap.
    std::atomic<bool> go{false};
    // A page's name gives its number, as "7.jpg" gives 7, to rebuild the expected bytes; each
    // mismatch adds one to wrong.
    const auto readAll = [&](bool backwards, int& wrong) {
        while (!go)
            std::this_thread::yield();
        for (int round = 0; round < 20; ++round) {
            for (size_t n = 0; n < pages->count(); ++n) {
                const size_t i = backwards ? pages->count() - 1 - n : n;
                wrong += pages->bytes(i) != PageBytes(std::stoi(pages->name(i)), 40000);
            }
        }
    };
    int wrongHere = 0, wrongThere = 0;
    std::thread other(readAll, true, std::ref(wrongThere));
    // go flips only after the other thread exists; this thread then reads forwards while that one
    // reads backwards.
    go = true;
    readAll(false, wrongHere);
    other.join();
    EXPECT_EQ(wrongHere, 0);
    EXPECT_EQ(wrongThere, 0);
}

TEST(ComicInfoText, TakesTheTextOfSeriesAndTitle)
{
    struct Row {
        const char* xml;
        const char* series;
        const char* title;
    };
    // Entities and numeric references decode, up to an emoji; CDATA comes verbatim; a comment and
    // SeriesGroup are skipped and attributes allowed; an unknown entity, &#0;, a surrogate, a
    // missing semicolon, a child element, unclosed text or invalid UTF-8 empties only that field.
    const Row rows[] = {
        {"<ComicInfo><Title>T</Title><Series>S</Series></ComicInfo>", "S", "T"},
        {"<?xml version=\"1.0\"?><ComicInfo><Series> A &amp; B &lt;&gt;&quot;&apos; </Series></ComicInfo>",
         "A & B <>\"'", ""},
        {"<ComicInfo><Title>&#26481;&#x4EAC;&#x1F600;</Title></ComicInfo>", "", "東京😀"},
        {"<ComicInfo><Title><![CDATA[a<b>&amp;]]></Title></ComicInfo>", "", "a<b>&amp;"},
        {"<ComicInfo><!-- <Series>old</Series> --><SeriesGroup>G</SeriesGroup><Series lang=\"zh\">New</Series>"
         "</ComicInfo>", "New", ""},
        {"<ComicInfo><Series/><Title>T</Title></ComicInfo>", "", "T"},
        {"<ComicInfo><Series>&bogus;</Series><Title>&#0;</Title></ComicInfo>", "", ""},
        {"<ComicInfo><Series>A &amp B</Series><Title>&#xD800;</Title></ComicInfo>", "", ""},
        {"<ComicInfo><Series>a<b>c</b></Series><Title>cut off", "", ""},
        {"<ComicInfo><Series>\xff\xfe</Series><Title>T</Title>", "", "T"},
        {"<ComicInfo><Title><![CDATA[never closed</Title>", "", ""},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        const ComicInfoText text = ReadComicInfoText(row.xml);
        EXPECT_EQ(text.series, row.series) << row.xml;
        EXPECT_EQ(text.title, row.title) << row.xml;
    }
}

} // namespace
