// SPDX-License-Identifier: GPL-3.0-or-later
// ZipReader: the entry list, reads held to their cap, a moved reader, and archives it refuses.
#include "platform/zipreader.h"

#include "platform/zipwriter.h"
#include "support/tempfolder.h"
#include "text/errors.h"

#include <gtest/gtest.h>

namespace {

// Builds a folder entry, a 5000-byte entry and an empty entry, then checks the listing order,
// reads against a byte cap, and that a moved-to reader still reads.
TEST(ZipReader, ListsEntriesAndReadsEachUpToItsCap)
{
    TempFolder folder;
    const std::string path = (folder.path() / "a.zip").string();
    const std::string picture(5000, '\x5A');
    ZipWriter zip(path);
    zip.addBytes("東京/", "");
    zip.addBytes("東京/01.jpg", picture);
    zip.addBytes("empty.txt", "");
    zip.close();

    ZipReader reader(path);
    const std::vector<ZipReader::Entry> entries = reader.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "東京/");
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[1].name, "東京/01.jpg");
    EXPECT_EQ(entries[1].size, 5000u);
    EXPECT_FALSE(entries[1].folder);

    // out starts non-empty so the checks below show that a good read replaces it and a refused one
    // clears it.
    std::string out = "old";
    EXPECT_TRUE(reader.read(entries[1].index, 5000, out));
    EXPECT_TRUE(out == picture);
    // A cap one byte under the entry's 5000 makes read refuse and leave out empty, not holding a
    // partial 4999 bytes.
    EXPECT_FALSE(reader.read(entries[1].index, 4999, out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(reader.read(entries[2].index, 0, out));
    // 99 is past the three entries.
    EXPECT_FALSE(reader.read(99, 5000, out));

    // The moved-to reader is const, so read must be callable on a const reader.
    const ZipReader moved(std::move(reader));
    EXPECT_TRUE(moved.read(entries[1].index, 5000, out));
    EXPECT_TRUE(out == picture);
}

TEST(ZipReader, RefusesWhatIsNoWholeArchiveNamingThePath)
{
    TempFolder folder;
    const std::string whole = (folder.path() / "whole.zip").string();
    ZipWriter zip(whole);
    zip.addBytes("1.jpg", std::string(9000, 'x'));
    zip.close();
    const std::string bytes = ReadFileBytes(whole);
    // Keeping the first half drops the end of the file, where a zip's central directory sits.
    folder.write("half.zip", bytes.substr(0, bytes.size() / 2));
    // The central directory kept but the entry's data cut out of the middle.
    folder.write("holed.zip", bytes.substr(0, 100) + bytes.substr(4100));
    folder.write("text.zip", "just text, no archive");

    // missing.zip is never written, so it covers a path that does not exist.
    for (const char* name : {"missing.zip", "half.zip", "holed.zip", "text.zip"}) {
        const std::string path = (folder.path() / name).string();
        try {
            ZipReader reader(path);
            ADD_FAILURE() << name << " opened";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

} // namespace
