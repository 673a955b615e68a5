// SPDX-License-Identifier: GPL-3.0-or-later
// ZipWriter: stored entries in the order added, checked with unzip; failures leave no archive.
#include "platform/zipwriter.h"

#include "support/command.h"
#include "support/tempfolder.h"
#include "text/errors.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ZipWriter, StoresEntriesInTheOrderAddedAndUnzipReadsThemBack)
{
    TempFolder folder;
    // 70001 copies of one byte would deflate well, so finding no "Defl" in the unzip -v listing
    // shows the entries are stored.
    const std::string picture(70001, '\xAB');
    folder.write("01.jpg", picture);
    const std::string archive = (folder.path() / "c.cbz").string();

    ZipWriter zip(archive);
    zip.addBytes("ComicInfo.xml", "<ComicInfo/>");
    zip.addFile("01.jpg", (folder.path() / "01.jpg").string());
    zip.addBytes("東京_02.jpg", "second");
    zip.close();

    // unzip -tq exits 0 only when every entry tests good; -Z1 then lists bare names in archive
    // order.
    EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(archive)).status, 0);
    EXPECT_EQ(RunCommand("unzip -Z1 " + ShellQuoted(archive)).output, "ComicInfo.xml\n01.jpg\n東京_02.jpg\n");
    const CommandResult listing = RunCommand("unzip -v " + ShellQuoted(archive));
    EXPECT_EQ(listing.output.find("Defl"), std::string::npos) << listing.output;
    EXPECT_EQ(RunCommand("unzip -p " + ShellQuoted(archive) + " 01.jpg").output, picture);
}

// The first writer goes out of scope without close; the second is given a source file that does
// not exist, so its close throws.
TEST(ZipWriter, NothingIsWrittenWithoutCloseOrWhenAnEntryIsMissing)
{
    TempFolder folder;
    const std::string unclosed = (folder.path() / "unclosed.cbz").string();
    {
        ZipWriter zip(unclosed);
        zip.addBytes("a.txt", "a");
    }
    EXPECT_FALSE(std::filesystem::exists(unclosed));

    const std::string broken = (folder.path() / "broken.cbz").string();
    ZipWriter zip(broken);
    zip.addBytes("a.txt", "a");
    zip.addFile("gone.jpg", (folder.path() / "gone.jpg").string());
    EXPECT_THROW(zip.close(), FileError);
    EXPECT_FALSE(std::filesystem::exists(broken));
    // Zero entries in the folder means neither archive nor any other file was left behind by the
    // failed close.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}

} // namespace
