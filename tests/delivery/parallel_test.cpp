// SPDX-License-Identifier: GPL-3.0-or-later
// Several pictures at once: whole pictures, the per-host limit, skip and resume, and a stop.
#include "delivery/downloadworker.h"
#include "downloadtesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using ParallelDownloadTest = DownloadFixture;

// Tests DownloadWorker fetching several pictures at once through the DownloadFixture's sample web
// server. Name gives each picture's expected file name, and Forty builds links whose paths tell
// the server each body's size and, for some, where to cut the first answer. The first test checks
// whole files, per-host concurrency peaks, range resumes and the DropDownloadedPictures skip pass.
// The second stops a worker mid-transfer with stopKeepingPart and checks that the next run
// completes every kept .part file with one range request.
const std::string kHosts[] = {"downloads.inkreel.test", "downloads2.inkreel.test"};

// Picture i's name within the chapter folder T_C.
std::string Name(int i)
{
    // i is zero-based and the file number is i + 1, padded to four digits: i = 8 gives "0009" and
    // i = 9 gives "0010". This padding holds up to i = 98.
    return "T_C_" + std::string(i < 9 ? "000" : "00") + std::to_string(i + 1) + ".jpg";
}

// 40 pictures alternating between the two hosts, sizes 6000 + 100 i; every tenth is cut short
// on its first answer, so it must be resumed.
TextList Forty()
{
    TextList links;
    for (int i = 0; i < 40; ++i) {
        const std::string size = std::to_string(6000 + 100 * i);
        // The pictures with i % 10 == 3 (i = 3, 13, 23, 33) use the /cut/ path with 3000. Picture
        // 3, for example, has size 6300.
        const std::string path = i % 10 == 3 ? "/cut/" + size + "/3000/p" : "/pic/" + size + "/p";
        // Pictures alternate hosts by i % 2. The "?/" suffix gives the name each picture is saved
        // under.
        links.push_back("http://" + kHosts[i % 2] + path + std::to_string(i) + ".jpg?/" + Name(i));
    }
    return links;
}

std::int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Returns -1 when the file is missing, so any size check treats a missing file as smaller than
    // every real size.
    return error ? -1 : static_cast<std::int64_t>(size);
}

} // namespace

TEST_F(ParallelDownloadTest, FortyPicturesFromTwoHostsComeWholeWithAtMostFourAtOnceOnEach)
{
    // Answers that take a while, so requests overlap.
    for (const std::string& host : kHosts)
        sampleWeb().set("slow." + host, "40");
    DownloadJob j = job(Forty());
    // Eight jobs across two hosts, while the test expects no more than four requests at once on
    // either host.
    j.jobs = 8;
    RecordingListener listener;
    run(std::move(j), listener);

    EXPECT_EQ(listener.finishedCount, 1);
    ASSERT_EQ(listener.ends.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/" + Name(i)), SamplePicture(static_cast<size_t>(6000 + 100 * i))) << i;
    EXPECT_EQ(filesBelowRoot().size(), 40u) << "no part file left";
    int most = 0;
    for (const std::string& host : kHosts) {
        EXPECT_LE(sampleWeb().peak(host), 4) << host;
        most = std::max(most, sampleWeb().peak(host));
    }
    EXPECT_GE(most, 2) << "pictures were fetched side by side";
    EXPECT_TRUE(logHas("\"Range: bytes=2999-\"")) << "the cut pictures were resumed";

    // The skip pass as with one job: only the two pictures taken away are fetched again.
    for (int i : {5, 30})
        std::filesystem::remove(root + "down/T/T_C/" + Name(i));
    sampleWeb().reset();
    ChapterRecords chapters = {Chapter("T_C", Forty())};
    // DropDownloadedPictures drops links whose files already exist, leaving only the two removed
    // pictures.
    DropDownloadedPictures(chapters, DownloadLayout(root, "T"), nullptr);
    ASSERT_EQ(PictureCount(chapters), 2u);
    DownloadJob again = job(chapters[0].links);
    again.jobs = 8;
    RecordingListener second;
    run(std::move(again), second);
    // After the reset, the two hosts together must see exactly two requests.
    EXPECT_EQ(sampleWeb().requests(kHosts[0]) + sampleWeb().requests(kHosts[1]), 2);
    // Picture 30 has size 6000 + 100 × 30 = 9000.
    EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/" + Name(30)), SamplePicture(9000));
}

TEST_F(ParallelDownloadTest, AStopKeepsTheRunningPicturesPartFilesAndTheNextRunCompletesThem)
{
    TextList stalled, whole;
    for (int i = 0; i < 8; ++i) {
        const std::string host = "http://" + kHosts[i % 2];
        // The stall paths get stuck partway through their 200000-byte bodies. The matching pic
        // paths serve the same files whole for the second run.
        stalled.push_back(host + "/stall/200000/s" + std::to_string(i) + ".jpg?/" + Name(i));
        whole.push_back(host + "/pic/200000/s" + std::to_string(i) + ".jpg?/" + Name(i));
    }
    RecordingListener listener;
    {
        DownloadJob j = job(stalled);
        j.jobs = 8;
        DownloadWorker worker(std::move(j), listener);
        // start() rather than run() is used so the test can poll the part files while the worker
        // is running.
        worker.start();
        // Every picture that got an answer holds half of it, stalled.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A part file of at least 100000 bytes holds half of a 200000-byte picture.
        auto halves = [&] {
            int count = 0;
            for (int i = 0; i < 8; ++i)
                count += FileSize(root + "down/T/T_C/" + Name(i) + ".part") >= 100000 ? 1 : 0;
            return count;
        };
        // Polls every 20 ms until four pictures hold half their bytes, giving up at the 20-second
        // deadline.
        while (halves() < 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(halves(), 4);
        // The stop keeps the .part files, and wait() returns only after the worker has ended.
        worker.stopKeepingPart();
        worker.wait();
    }
    EXPECT_EQ(listener.finishedCount, 0);
    int resumable = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(std::filesystem::exists(root + "down/T/T_C/" + Name(i))) << "no half picture under its name";
        // Any part file larger than one byte counts as resumable by the next run.
        resumable += FileSize(root + "down/T/T_C/" + Name(i) + ".part") > 1 ? 1 : 0;
    }
    ASSERT_GE(resumable, 4);

    sampleWeb().reset();
    DownloadJob next = job(whole);
    next.jobs = 8;
    RecordingListener second;
    run(std::move(next), second);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/" + Name(i)), SamplePicture(200000)) << i;
    const std::string log = sampleWeb().log();
    int ranged = 0;
    // Counts each occurrence of the Range header in the log. Each resumable part file should
    // produce exactly one.
    for (size_t at = log.find("\"Range: bytes="); at != std::string::npos; at = log.find("\"Range: bytes=", at + 1))
        ++ranged;
    EXPECT_EQ(ranged, resumable) << "each part file is completed with a range request";
}
