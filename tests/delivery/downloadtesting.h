// SPDX-License-Identifier: GPL-3.0-or-later
// What the downloader tests share: a temporary save folder, the sample pictures, a listener that
// records the worker's reports, and a look at the server's request log.
#pragma once

#include "delivery/downloadworker.h"
#include "support/chapters.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

inline constexpr const char* kDownloads = "http://downloads.inkreel.test";

// The bytes downloads.inkreel.test serves for a picture of `size` bytes.
inline std::string SamplePicture(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + (i >> 8) * 7) & 0xFF);
    return bytes;
}

// Records what the worker reports, from its thread.
class RecordingListener : public DownloadListener {
public:
    void linkStarted(const LinkStart& start) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        starts.push_back(start);
    }
    void transferProgress(int percent, const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        percents.push_back(percent);
        progressTexts.push_back(text);
        m_changed.notify_all();
    }
    void finished() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++finishedCount;
        m_changed.notify_all();
    }
    void linkFinished(const LinkEnd& end) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ends.push_back(end);
    }
    void bytesReceived(std::int64_t count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bytes += count;
    }
    // Waits (up to 20 s) until some progress was reported.
    bool waitForProgress()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !percents.empty(); });
    }

    std::vector<LinkStart> starts;
    std::vector<int> percents;
    std::vector<std::string> progressTexts;
    std::vector<LinkEnd> ends;
    std::int64_t bytes = 0; // every piece reported
    int finishedCount = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// A temporary save folder (ending with "/") and a reset sample-site server.
class DownloadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sampleWeb().reset();
    }

    // One chapter whose pictures go in down/T/`folder`.
    DownloadJob job(TextList links, const std::string& folder = "T_C") const
    {
        DownloadJob j;
        j.chapters = {Chapter(folder, links)};
        j.saveFolder = root;
        j.title = "T";
        j.proxyHost = "127.0.0.1";
        j.proxyPort = sampleWeb().port();
        return j;
    }
    // Runs the job to its end.
    void run(DownloadJob j, RecordingListener& listener) const
    {
        DownloadWorker worker(std::move(j), listener);
        worker.start();
        worker.wait();
    }
    // Requests the server logged for a path (with query) of downloads.inkreel.test.
    static int requestsFor(const std::string& path)
    {
        const std::string log = sampleWeb().log();
        const std::string needle = "\"path\": \"" + path + "\"";
        int count = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
            ++count;
        return count;
    }
    static bool logHas(const std::string& text) { return sampleWeb().log().find(text) != std::string::npos; }
    // Every regular file below the save folder, relative to it.
    std::vector<std::string> filesBelowRoot() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                found.push_back(std::filesystem::relative(entry.path(), root).string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder m_folder;
    const std::string root = m_folder.slashed();
};
