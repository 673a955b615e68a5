// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line prints and reads by itself: texts fit for a terminal, list files, and the
// download progress beside a running worker.
#include "cli/downloadprogress.h"
#include "cli/linklist.h"
#include "cli/output.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"
#include "text/errors.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

TEST(CliOutput, TerminalTextShowsControlCharactersEscaped)
{
    const struct Row {
        std::string text, shown;
    } rows[] = {
        {"plain name.jpg", "plain name.jpg"},
        {"a\tb", "a\tb"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"cr\rlf\nnul", "cr\\x0dlf\\x0anul"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "2J", "c1 \\u009b2J"},
        {"第1话 ü\xc2\xa0", "第1话 ü\xc2\xa0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TerminalText(row.text), row.shown) << row.text;
}

TEST(CliOutput, ListFilesAreReadInEitherEncodingAsAWhole)
{
    TempFolder folder;
    const struct Row {
        std::string bytes;
        TextList links;
    } rows[] = {
        // UTF-8 as `links` prints it.
        {"http://h/1.jpg?/第1话_0001.jpg\n\nhttp://h/2.jpg\n", {"http://h/1.jpg?/" + Gbk("第1话_0001.jpg"), "http://h/2.jpg"}},
        // GBK with CR LF as the list files hold it; a line that alone would pass for UTF-8 stays GBK.
        {"  http://h/a.jpg?/" + Gbk("第1话") + "\r\nhttp://h/b.jpg?/\xc3\xa9\r\n",
         {"http://h/a.jpg?/" + Gbk("第1话"), "http://h/b.jpg?/\xc3\xa9"}},
        {"", {}},
        {"http://h/no-line-end.jpg", {"http://h/no-line-end.jpg"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadLinkList(folder.write("list.lst", row.bytes).string()), row.links) << row.bytes;
    EXPECT_THROW(ReadLinkList(folder.path().string()), FileError);
    EXPECT_THROW(ReadLinkList(folder.slashed() + "missing.lst"), FileError);
}

// The line-per-picture form, whose totals the showing thread reads while the worker sets them.
TEST(CliOutput, ProgressFollowsAWorkerPictureByPicture)
{
    sampleWeb().reset();
    TempFolder folder;
    DownloadJob job;
    for (int page = 1; page <= 3; ++page)
        job.links.push_back("http://pic.manhua3.test/hero/11/0" + std::to_string(page) + ".jpg");
    job.links.push_back("http://nowhere.test/x/01.jpg"); // the sample server knows no such host
    job.saveFolder = folder.slashed();
    job.flat = true;
    job.errorMax = 0;
    job.proxyHost = "127.0.0.1";
    job.proxyPort = sampleWeb().port();
    ConsoleProgress progress(false);
    DownloadWorker worker(std::move(job), progress);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    worker.start();
    const bool followed = progress.follow(worker);
    const bool allStored = progress.summarise(worker.links(), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(followed);
    EXPECT_FALSE(allStored);
    EXPECT_EQ(out.rfind("1/4 01.jpg  ", 0), 0u) << out;
    EXPECT_NE(out.find("\n3/4 03.jpg  "), std::string::npos) << out;
    EXPECT_NE(out.find("\n4/4 01.jpg  FAILED\n3 stored, 1 failed, 2 already there"), std::string::npos) << out;
    EXPECT_EQ(err, "failed: 01.jpg  http://nowhere.test/x/01.jpg\n");
}
