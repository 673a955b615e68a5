// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download --format cbz: one archive per chapter, whole or not at all.
#include "clitesting.h"
#include "support/command.h"

using namespace clitesting;

namespace {

using CliCbzTest = CliTest;

// Path below the output folder: down/<title>/<title>_<chapter>.cbz. The folder mode writes the
// same chapter to kChapterFolder.
const std::string kArchive = "down/Hero Academy/Hero Academy_第12话.cbz";
const std::string kChapterFolder = "down/Hero Academy/Hero Academy_第12话";

// unzip -p prints a single entry to standard output. The names are quoted because they contain
// spaces.
std::string Unzipped(const std::string& archive, const std::string& entry)
{
    return RunCommand("unzip -p " + ShellQuoted(archive) + " " + ShellQuoted(entry)).output;
}

} // namespace

// The same chapter is downloaded once as folders and once as an archive. Its pictures must match
// byte for byte, with ComicInfo.xml as the first entry.
TEST_F(CliCbzTest, AChapterBecomesOneArchiveWithTheFolderModesPictures)
{
    const std::string folders = home() + "/folders", archives = home() + "/archives";
    // Chapter 1 in scan order is 第12话, which has three pages.
    ASSERT_EQ(cli({"download", kHero, "--chapters", "1", "--out", folders}).status, 0);
    const CliResult result = cli({"download", kHero, "--chapters", "1", "--out", archives, "--format", "cbz"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FilesBelow(archives), std::vector<std::string>{kArchive});

    const std::string archive = archives + "/" + kArchive;
    // -tq checks every entry's integrity quietly; status 0 means the archive is whole.
    EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(archive)).status, 0);
    EXPECT_EQ(RunCommand("unzip -Z1 " + ShellQuoted(archive)).output,
              "ComicInfo.xml\nHero Academy_第12话_0001.jpg\nHero Academy_第12话_0002.jpg\nHero Academy_第12话_0003.jpg\n");
    for (int page = 1; page <= 3; ++page) {
        const std::string name = "Hero Academy_第12话_000" + std::to_string(page) + ".jpg";
        EXPECT_EQ(Unzipped(archive, name), ReadFileBytes(folders + "/" + kChapterFolder + "/" + name)) << name;
    }
    const std::string xml = Unzipped(archive, "ComicInfo.xml");
    for (const char* expected : {"<Series>Hero Academy</Series>", "<Title>第12话</Title>", "<Number>12</Number>",
                                 "<Count>12</Count>", "<Web>http://www.manhua3.test/comic/hero/</Web>",
                                 "<PageCount>3</PageCount>", "<Page Image=\"2\""})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;

    // Skipping what is there covers the archive: the next run asks for no picture.
    sampleWeb().reset();
    // After a reset, a second run finds the archive in place and asks the picture host for
    // nothing.
    const CliResult again = cli({"download", kHero, "--chapters", "1", "--out", archives, "--format", "cbz"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 0);
}

// errormax and format=cbz come from the settings, not the options. The "down" key makes every
// picture fail, so the run exits 1 and leaves no archive.
TEST_F(CliCbzTest, AChapterWithFailedPicturesGetsNoArchiveUntilARunCompletesIt)
{
    writeConf(ReadFileBytes(confPath()) + "[down_set]\nerrormax=5\nformat=cbz\n");
    sampleWeb().set("down.pic.manhua3.test", "1");
    const CliResult failed = cli({"download", kHero, "--chapters", "1"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(std::filesystem::exists(saveFolder() + kArchive));

    sampleWeb().set("down.pic.manhua3.test", "0");
    const CliResult completed = cli({"download", kHero, "--chapters", "1"});
    EXPECT_EQ(completed.status, 0) << completed.err;
    // Only the archive remains under down; no chapter folder of loose pictures is left behind.
    EXPECT_EQ(FilesBelow(saveFolder() + "down"), std::vector<std::string>{"Hero Academy/Hero Academy_第12话.cbz"});
    EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(saveFolder() + kArchive)).status, 0);
}
