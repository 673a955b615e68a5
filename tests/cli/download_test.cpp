// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli download and fetch end to end: folders, skipping, failures, list files and Ctrl-C.
#include "clitesting.h"
#include "support/rawhttp.h"
#include "text/codepage.h"

#include <csignal>

using namespace clitesting;

namespace {

using CliDownloadTest = CliTest;

// Each expected path below starts with this, so downloaded chapters land in down/<comic
// title>/<chapter>/ beneath whatever folder --out names.
const std::string kComicFolder = "down/Hero Academy/";

// The pictures of chapters 12 and 11 of the hero comic (3 and 5 pages), as stored.
std::vector<std::string> TwoNewestChapters()
{
    // Chapter 11 is added before chapter 12 so the vector can be compared directly with what
    // FilesBelow returns in the test below.
    std::vector<std::string> files;
    // Pages are at most 9, so "000" plus one digit gives the four-digit page number, e.g. page 3
    // becomes _0003.jpg.
    for (int page = 1; page <= 5; ++page)
        files.push_back(kComicFolder + "Hero Academy_第11话/Hero Academy_第11话_000" + std::to_string(page) + ".jpg");
    // Chapter 12 has three pages, giving 5 + 3 = 8 pictures in all.
    for (int page = 1; page <= 3; ++page)
        files.push_back(kComicFolder + "Hero Academy_第12话/Hero Academy_第12话_000" + std::to_string(page) + ".jpg");
    return files;
}

} // namespace

// "--chapters 1-2" picks the two newest chapters, 12 and 11. The second run must recognise all 8
// stored pictures and ask the picture host for none of them.
TEST_F(CliDownloadTest, DownloadStoresEveryPictureOnceAndASecondRunFetchesNothing)
{
    // The output folder is kept apart from the save folder so the last check of the first run can
    // prove --out was used instead of it.
    const std::string out = home() + "/out";
    // One at a time, so the lines come in the list's order.
    const CliResult first = cli({"download", kHero, "--chapters", "1-2", "--out", out, "--jobs", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    // An exact match also proves that no .part file or other leftover remains beside the pictures.
    EXPECT_EQ(FilesBelow(out), TwoNewestChapters());
    // More than 5000 bytes each, so no empty or cut-off file passes as a stored picture.
    for (const std::string& file : FilesBelow(out))
        EXPECT_GT(std::filesystem::file_size(out + "/" + file), 5000u) << file;
    // One line per picture without a terminal, then the summary.
    const std::vector<std::string> lines = Lines(first.out);
    // 8 progress lines plus the summary make 9.
    ASSERT_EQ(lines.size(), 9u) << first.out;
    // rfind(prefix, 0) == 0 is a starts-with test. "1/8" on chapter 11's first page shows the
    // older chapter is fetched first.
    EXPECT_EQ(lines[0].rfind("1/8 Hero Academy_第11话_0001.jpg", 0), 0u) << lines[0];
    EXPECT_EQ(lines[8].rfind("8 stored, 0 failed, 0 already there", 0), 0u) << lines[8];
    // One request per picture means no retries and no duplicate fetches.
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 8);
    EXPECT_TRUE(FilesBelow(saveFolder()).empty()) << "--out replaces the save folder";

    // Clears the request counters so the second run is counted on its own.
    sampleWeb().reset();
    // No --jobs here: skipping stored pictures must work with the default number of jobs too.
    const CliResult second = cli({"download", kHero, "--chapters", "1-2", "--out", out});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 0);
    // The summary is the very first line, so no progress line is printed for a picture that is
    // already there.
    EXPECT_EQ(second.out.rfind("0 stored, 0 failed, 8 already there", 0), 0u) << second.out;
}

TEST_F(CliDownloadTest, DownloadWithoutOutGoesToTheSaveFolderAndFailedPicturesAreListed)
{
    // The errormax section is appended after the existing settings, so everything else in the
    // configuration stays as it was.
    writeConf(ReadFileBytes(confPath()) + "[down_set]\nerrormax=5\n");
    // Turns on failing answers from the picture host in the sample web until the switch is set
    // back to "0".
    sampleWeb().set("down.pic.manhua3.test", "1");
    const CliResult result = cli({"download", kHero, "--chapters", "1"});
    // Exit status 1 once any picture failed, even though the run itself finished.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("0 stored, 3 failed, 0 already there"), std::string::npos) << result.out;
    // Each failed picture gets a stderr line with its name and its link, separated by two spaces.
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(result.err.find("failed: Hero Academy_第12话_000" + std::to_string(page) +
                                  ".jpg  http://pic.manhua3.test/hero/12/0" + std::to_string(page) + ".jpg\n"),
                  std::string::npos)
            << result.err;
    // ErrorMax failures allowed, the next one gives the picture up.
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 3 * 6);
    // A picture that was given up leaves nothing behind in the save folder, not even a partial
    // file.
    EXPECT_TRUE(FilesBelow(saveFolder() + "down").empty());

    sampleWeb().set("down.pic.manhua3.test", "0");
    // Without --out the pictures go to the save folder's down/ subfolder.
    const CliResult again = cli({"download", kHero, "--chapters", "1"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(FilesBelow(saveFolder() + "down").size(), 3u);
}

TEST_F(CliDownloadTest, FetchTakesWhatLinksPrintsAndTheListFilesHold)
{
    // links prints one picture link per line for the newest chapter, 12, and that output is used
    // unchanged as a list file.
    const CliResult links = cli({"links", kHero, "--chapters", "1"});
    ASSERT_EQ(links.status, 0) << links.err;
    TempFolder lists;
    const std::string printed = lists.write("printed.txt", links.out).string();
    // With --out, fetch stores the pictures flat, without comic or chapter folders.
    const CliResult fetched = cli({"fetch", printed, "--out", home() + "/flat"});
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    EXPECT_EQ(FilesBelow(home() + "/flat"),
              (std::vector<std::string>{"Hero Academy_第12话_0001.jpg", "Hero Academy_第12话_0002.jpg",
                                        "Hero Academy_第12话_0003.jpg"}));

    // A list file as `list` writes it (GBK, CR LF), into the current folder; what is there stays.
    ASSERT_EQ(cli({"list", kHero, "--chapters", "2"}).status, 0);
    // A chapter-12 picture is copied under chapter 11 page 1's name, so that fetch reports it as
    // already there. This shows the check goes by name, not by content.
    std::filesystem::copy_file(home() + "/flat/Hero Academy_第12话_0001.jpg", home() + "/Hero Academy_第11话_0001.jpg");
    sampleWeb().reset();
    // list wrote "Hero Academy.lst" into the save folder, and fetch reads that file as it stands.
    const CliResult fromList = cli({"fetch", saveFolder() + "Hero Academy.lst"});
    ASSERT_EQ(fromList.status, 0) << fromList.err;
    // Chapter 11 has 5 pages: 4 fetched plus the copied one. The leading "\n" is there because the
    // summary follows the progress lines.
    EXPECT_NE(fromList.out.find("\n4 stored, 0 failed, 1 already there"), std::string::npos) << fromList.out;
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 4);
    // With no --out, the pictures land in home, which is the command's current folder.
    EXPECT_TRUE(std::filesystem::exists(home() + "/Hero Academy_第11话_0005.jpg"));
}

TEST_F(CliDownloadTest, FetchNumbersEqualNamesOfOneRunAndSkipsThemNextTime)
{
    // Without picture names both chapters' pages are called 01.jpg, 02.jpg …
    const CliResult links = cli({"links", kHero, "--chapters", "1-2", "--no-rename"});
    ASSERT_EQ(links.status, 0) << links.err;
    TempFolder lists;
    const std::string list = lists.write("plain.txt", links.out).string();
    const std::string out = home() + "/flat";
    // Fetches a picture's bytes straight from the sample web's port with an absolute-URL request.
    // The "0" prefix assumes a single-digit page.
    const auto picture = [](int chapter, int page) {
        return rawExchange(sampleWeb().port(), rawRequestText("GET", "http://pic.manhua3.test/hero/" + std::to_string(chapter) +
                                                                          "/0" + std::to_string(page) + ".jpg",
                                                              "HTTP/1.1", "Connection: close\r\n"))
            .body;
    };
    // If both first pages were identical, the byte checks below could not tell which chapter a
    // file came from.
    ASSERT_NE(picture(11, 1), picture(12, 1));

    const CliResult first = cli({"fetch", list, "--out", out});
    ASSERT_EQ(first.status, 0) << first.err;
    // Two chapters of 5 and 3 pages give 8 stored pictures.
    EXPECT_NE(first.out.find("\n8 stored, 0 failed, 0 already there"), std::string::npos) << first.out;
    // Chapter 11 comes first and keeps the plain names; chapter 12's pages are numbered.
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"01.jpg", "01_2.jpg", "02.jpg", "02_2.jpg", "03.jpg",
                                                         "03_2.jpg", "04.jpg", "05.jpg"}));
    // The plain name holds chapter 11, the one met first.
    EXPECT_EQ(ReadFileBytes(out + "/01.jpg"), picture(11, 1));
    // The _2 suffix holds chapter 12's page of the same name.
    EXPECT_EQ(ReadFileBytes(out + "/03_2.jpg"), picture(12, 3));

    sampleWeb().reset();
    const CliResult second = cli({"fetch", list, "--out", out});
    ASSERT_EQ(second.status, 0) << second.err;
    // The numbered names count as already there just like the plain ones.
    EXPECT_EQ(second.out.rfind("0 stored, 0 failed, 8 already there", 0), 0u) << second.out;
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 0);

    // One numbered picture lost: only it is fetched, under its numbered name again.
    std::filesystem::remove(out + "/01_2.jpg");
    sampleWeb().reset();
    // With 01_2.jpg removed, only that entry of the list is missing.
    const CliResult third = cli({"fetch", list, "--out", out});
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_NE(third.out.find("\n1 stored, 0 failed, 7 already there"), std::string::npos) << third.out;
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), 1);
    // It is stored under 01_2.jpg again, and not as the plain name, which already holds chapter
    // 11.
    EXPECT_EQ(ReadFileBytes(out + "/01_2.jpg"), picture(12, 1));
    EXPECT_EQ(ReadFileBytes(out + "/01.jpg"), picture(11, 1));
}

TEST_F(CliDownloadTest, CtrlCDuringAStalledDownloadEndsItAndTheNextRunResumes)
{
    // Makes the picture host stop partway through its answers.
    sampleWeb().set("pictures.stall", "1");
    const std::string out = home() + "/out";
    // One at a time, so exactly one picture stalls.
    const pid_t pid = start({"download", kHero, "--chapters", "1-2", "--out", out, "--jobs", "1"});
    // Wait until the first picture stalls halfway.
    bool stalled = false;
    // Polls every 20 ms, up to 1000 times, which is roughly 20 seconds.
    for (int i = 0; i < 1000 && !stalled; ++i) {
        const std::vector<std::string> files = FilesBelow(out);
        // With --jobs 1 only one file exists. It counts as stalled once it is a .part file that
        // already holds bytes.
        stalled = !files.empty() && files[0].ends_with(".part") && std::filesystem::file_size(out + "/" + files[0]) > 0;
        if (!stalled)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(stalled);
    // The count is taken before the signal, so it can be compared with the count after the exit.
    const int requests = sampleWeb().requests("pic.manhua3.test");
    // SIGINT is what Ctrl-C sends.
    kill(pid, SIGINT);
    const std::optional<int> status = WaitExit(pid, std::chrono::seconds(20));
    // If the process has not ended, it is killed so it does not outlive the test.
    if (!status)
        kill(pid, SIGKILL);
    ASSERT_TRUE(status.has_value()) << "it ends at its next test point, long before the stall is over";
    // 130 is 128 plus SIGINT's number, 2, the usual shell convention for an exit by Ctrl-C.
    EXPECT_EQ(*status, 130);
    const std::vector<std::string> left = FilesBelow(out);
    ASSERT_EQ(left.size(), 1u) << "no half picture under its final name";
    EXPECT_TRUE(left[0].ends_with(".part")) << left[0];
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(sampleWeb().requests("pic.manhua3.test"), requests) << "nothing more requested";

    // The next run goes on from the part file's last byte.
    sampleWeb().reset();
    // The size of the part file that the interrupted run left behind.
    const auto half = std::filesystem::file_size(out + "/" + left[0]);
    ASSERT_EQ(cli({"download", kHero, "--chapters", "1-2", "--out", out}).status, 0);
    // The resume asks again from the part file's last byte: a 4000-byte part file gives "Range:
    // bytes=3999-".
    EXPECT_NE(sampleWeb().log().find("Range: bytes=" + std::to_string(half - 1) + "-"), std::string::npos);
    // After a complete run, every part file has been renamed to its final name.
    for (const std::string& file : FilesBelow(out))
        EXPECT_FALSE(file.ends_with(".part")) << file;
}

// Each chapter's picture requests must carry the cookie from that chapter's own pages, not one
// shared across chapters.
TEST_F(CliDownloadTest, EachChapterIsFetchedWithTheCookieItsOwnPagesGave)
{
    // The picture server answers only with the chapter's own cookie (from its fifth page).
    sampleWeb().set("site17.cookies", "1");
    const std::string out = home() + "/out";
    // "--chapters 9-10" selects the two chapters stored below as 第1回 and 第2回.
    const CliResult result = cli({"download", "http://www.comic17a.test/type/1871.html", "--chapters", "9-10", "--out", out});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string stem = "down/远古传说/远古传说_第";
    // These are 2 and 3 pages, and an exact match shows that no chapter failed for lack of its
    // cookie.
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{stem + "1回/" + "远古传说_第1回_0001.jpg",
                                                         stem + "1回/" + "远古传说_第1回_0002.jpg",
                                                         stem + "2回/" + "远古传说_第2回_0001.jpg",
                                                         stem + "2回/" + "远古传说_第2回_0002.jpg",
                                                         stem + "2回/" + "远古传说_第2回_0003.jpg"}));
}
