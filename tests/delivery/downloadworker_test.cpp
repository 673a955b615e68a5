// SPDX-License-Identifier: GPL-3.0-or-later
// The download worker against the sample-site server: places, headers, resumption, retries,
// the size rule, and stopping.
#include "delivery/downloadworker.h"
#include "downloadtesting.h"
#include "support/localhttpserver.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using DownloadWorkerTest = DownloadFixture;

std::string Link(const std::string& path, const std::string& name)
{
    return std::string(kDownloads) + path + "?/" + name;
}

// Requests the sample server logged for a path of downloads.inkreel.test without a Range header:
// one per attempt, resumptions not counted.
int WholeRequestsFor(const std::string& path)
{
    const std::string log = sampleWeb().log();
    const std::string needle = "\"path\": \"" + path + "\"";
    int count = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) {
        const size_t headersEnd = log.find(']', at);
        if (log.substr(at, headersEnd - at).find("\"Range: ") == std::string::npos)
            ++count;
    }
    return count;
}

} // namespace

TEST_F(DownloadWorkerTest, StoresEachPictureInItsChapterFolderWithoutTheQuery)
{
    DownloadJob j = job({Link("/pic/6000/a.jpg", "T_C_0001.jpg"),
                         std::string(kDownloads) + "/pic/7000/b.jpg?x=1&y=2?/T_C_0002.pic"});
    j.chapters[0].referer = "http://comics.inkreel.test/comic/7/";
    j.chapters[0].cookie = "sid=42;";
    j.userAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";
    RecordingListener listener;
    run(std::move(j), listener);

    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"down/T/T_C/T_C_0001.jpg", "down/T/T_C/T_C_0002.jpg"}));
    EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0001.jpg"), SamplePicture(6000));
    EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0002.jpg"), SamplePicture(7000));
    EXPECT_EQ(requestsFor("/pic/6000/a.jpg"), 1);
    EXPECT_EQ(requestsFor("/pic/7000/b.jpg"), 1);
    EXPECT_TRUE(logHas("\"Referer: http://comics.inkreel.test/comic/7/\""));
    EXPECT_TRUE(logHas("\"Cookie: sid=42;\""));
    EXPECT_TRUE(logHas("\"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)\""));
    EXPECT_FALSE(logHas("Range:"));
    // One kept-alive connection for both pictures.
    EXPECT_EQ(sampleWeb().connections("downloads.inkreel.test"), 1);

    ASSERT_EQ(listener.starts.size(), 2u);
    EXPECT_EQ(listener.starts[1].number, 2);
    EXPECT_EQ(listener.starts[1].total, 2);
    EXPECT_EQ(listener.starts[1].currentText, Gbk("正在下载: T_C_0002.jpg"));
    EXPECT_EQ(listener.starts[1].trayTip, "T [2 / 2]");
    ASSERT_FALSE(listener.progressTexts.empty());
    EXPECT_EQ(listener.progressTexts.back(), Gbk("正在下载[100%]: T_C_0002.jpg"));
    EXPECT_EQ(listener.finishedCount, 1);
}

TEST_F(DownloadWorkerTest, BrokenTransferIsResumedFromItsLastByte)
{
    struct Row {
        const char* path;
        const char* secondRange; // header of the second request
    } rows[] = {
        {"/cut/12000/5000/r.jpg", "Range: bytes=4999-"},
        // A server that ignores the range sends the whole picture again; it must not be appended.
        {"/norange/12000/7000/r.jpg", "Range: bytes=6999-"},
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        std::filesystem::remove_all(root + "down");
        RecordingListener listener;
        run(job({Link(row.path, "T_C_0001.jpg")}), listener);
        EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0001.jpg"), SamplePicture(12000)) << row.path;
        EXPECT_EQ(requestsFor(row.path), 2) << row.path;
        EXPECT_TRUE(logHas(row.secondRange)) << row.path;
    }
}

TEST_F(DownloadWorkerTest, OutcomePerServerAnswer)
{
    struct Row {
        const char* path;
        int redirects;
        int errorMax;
        size_t stored; // 0: nothing stored
        int requests;
    } rows[] = {
        {"/pic/5000/p.jpg", 0, 5, 0, 1},           // 5000 bytes or less is never kept
        {"/pic/5001/p.jpg", 0, 5, 5001, 1},
        {"/nolength/9000/p.jpg", 0, 5, 9000, 1},   // without a length the first answer is whole
        {"/fail/p.jpg", 0, 5, 0, 6},               // ErrorMax failures allowed, the next one gives up
        {"/fail/p.jpg", 0, 0, 0, 1},
        {"/redirect/6000/p.jpg", 0, 1, 0, 2},      // redirects are failures …
        {"/redirect/6000/p.jpg", 2, 1, 6000, 1},   // … except for a site that allows them
        {"/trickle/9000/6000/p.jpg", 0, 1, 0, 4},  // resumptions that bring nothing count as failures
    };
    for (const Row& row : rows) {
        sampleWeb().reset();
        std::filesystem::remove_all(root + "down");
        DownloadJob j = job({Link(row.path, "T_C_0001.jpg"), Link("/pic/6000/next.jpg", "T_C_0002.jpg")});
        j.pictureRedirects = row.redirects;
        j.errorMax = row.errorMax;
        RecordingListener listener;
        run(std::move(j), listener);
        const std::string stored = root + "down/T/T_C/T_C_0001.jpg";
        if (row.stored)
            EXPECT_EQ(ReadFileBytes(stored), SamplePicture(row.stored)) << row.path;
        else
            EXPECT_FALSE(std::filesystem::exists(stored)) << row.path;
        EXPECT_EQ(requestsFor(row.path), row.requests) << row.path;
        // The next picture gets its turn whatever became of this one, and no part file stays.
        EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0002.jpg"), SamplePicture(6000)) << row.path;
        EXPECT_EQ(filesBelowRoot().size(), row.stored ? 2u : 1u) << row.path;
        EXPECT_EQ(listener.finishedCount, 1) << row.path;
        // Each link's outcome is reported, so a front end can list the pictures that failed.
        ASSERT_EQ(listener.ends.size(), 2u) << row.path;
        EXPECT_EQ(listener.ends[0].number, 1) << row.path;
        EXPECT_EQ(listener.ends[0].stored, row.stored != 0) << row.path;
        EXPECT_EQ(listener.ends[0].path, stored) << row.path;
        EXPECT_EQ(listener.ends[0].bytes, static_cast<std::int64_t>(row.stored)) << row.path;
        EXPECT_TRUE(listener.ends[1].stored) << row.path;
        EXPECT_EQ(listener.ends[1].bytes, 6000) << row.path;
        EXPECT_GE(listener.bytes, static_cast<std::int64_t>(row.stored + 6000)) << row.path;
    }
}

TEST_F(DownloadWorkerTest, FlatJobStoresThePicturesStraightInTheSaveFolder)
{
    DownloadJob j = job({Link("/pic/6000/a.jpg", "T_C_0001.jpg"), std::string(kDownloads) + "/pic/7000/b.jpg"});
    j.flat = true;
    RecordingListener listener;
    run(std::move(j), listener);
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"T_C_0001.jpg", "b.jpg"}));
    EXPECT_EQ(ReadFileBytes(root + "b.jpg"), SamplePicture(7000));
    EXPECT_EQ(listener.finishedCount, 1);
}

TEST_F(DownloadWorkerTest, CrawlingPictureFailsItsAttemptsAndTheWorkerMovesOn)
{
    // Stands in for downloads.inkreel.test: /crawl/ pictures of 5100 bytes come 50 bytes every
    // 100 ms in one answer (from where a range asks); anything else is a plain 6000-byte picture.
    LocalHttpServer crawler([](const LocalHttpServer::Request& request) {
        if (request.target.find("/crawl/") == std::string::npos)
            return LocalHttpServer::response(200, SamplePicture(6000));
        const std::string range = request.header("Range");
        const size_t from = range.empty() ? 0 : std::strtoul(range.c_str() + 6, nullptr, 10);
        const std::string body = SamplePicture(5100).substr(from);
        LocalHttpServer::Reply reply{std::string(range.empty() ? "HTTP/1.1 200 OK" : "HTTP/1.1 206 Partial Content")
                                     + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
                                     + body.substr(0, 50)};
        for (size_t at = 50; at < body.size(); at += 50)
            reply.later.emplace_back(100, body.substr(at, 50));
        return reply;
    });
    const std::string crawl = "/crawl/5100/p.jpg";
    struct Row {
        const char* what;
        int proxyPort;
        std::string path;
        std::function<int()> wholeRequests; // requests without Range: one per attempt
    };
    const Row rows[] = {
        // Every resumption brings one new byte, so none counts as a failure by itself.
        {"one byte per resumed request", sampleWeb().port(), "/drip/5100/5001/p.jpg",
         [] { return WholeRequestsFor("/drip/5100/5001/p.jpg"); }},
        {"one answer at a crawl", crawler.port(), crawl,
         [&] {
             int count = 0;
             for (const auto& request : crawler.requests())
                 count += request.target.find(crawl) != std::string::npos && request.header("Range").empty();
             return count;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sampleWeb().reset();
        std::filesystem::remove_all(root + "down");
        DownloadJob j = job({Link(row.path, "T_C_0001.jpg"), Link("/pic/6000/next.jpg", "T_C_0002.jpg")});
        j.proxyPort = row.proxyPort;
        j.errorMax = 1;
        j.lowSpeedTime = std::chrono::milliseconds(1000);
        RecordingListener listener;
        run(std::move(j), listener);
        // Each crawl is a failed attempt; the second one exceeds ErrorMax and gives the picture up.
        EXPECT_EQ(row.wholeRequests(), 2);
        EXPECT_FALSE(std::filesystem::exists(root + "down/T/T_C/T_C_0001.jpg"));
        EXPECT_EQ(ReadFileBytes(root + "down/T/T_C/T_C_0002.jpg"), SamplePicture(6000));
        EXPECT_EQ(filesBelowRoot().size(), 1u);
        EXPECT_EQ(listener.finishedCount, 1);
    }
}

TEST_F(DownloadWorkerTest, NamesFromPagesStayInsideTheDownFolder)
{
    DownloadJob j = job({Link("/pic/6000/a.jpg", ".")}, "");
    j.chapters.push_back(Chapter("..", {Link("/pic/6000/b.jpg", "x/../../.._0001.pic")}));
    j.chapters.push_back(Chapter(Gbk("海贼王_第1话"), {Link("/pic/6000/c.jpg", Gbk("海贼王_第1话_0001.jpg"))}));
    j.title = "..";
    RecordingListener listener;
    run(std::move(j), listener);
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"down/___/__", "down/___/___/.._0001.jpg",
                                                          "down/___/海贼王_第1话/海贼王_第1话_0001.jpg"}));
}

TEST_F(DownloadWorkerTest, StopEndsTheWorkerWithoutAPictureUnderItsFinalName)
{
    RecordingListener listener;
    {
        DownloadWorker worker(job({Link("/stall/200000/s.jpg", "T_C_0001.jpg"), Link("/pic/6000/a.jpg", "T_C_0002.jpg")}),
                              listener);
        worker.start();
        ASSERT_TRUE(listener.waitForProgress());
        EXPECT_TRUE(std::filesystem::exists(root + "down/T/T_C/T_C_0001.jpg.part"));
        worker.stop();
    } // joins
    EXPECT_TRUE(filesBelowRoot().empty());
    EXPECT_EQ(listener.finishedCount, 0);
    EXPECT_TRUE(listener.ends.empty()) << "the broken-off picture has no outcome";
    EXPECT_EQ(requestsFor("/pic/6000/a.jpg"), 0);
}
