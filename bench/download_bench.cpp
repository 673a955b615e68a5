// SPDX-License-Identifier: GPL-3.0-or-later
// Times the built-in downloader on a list of links: bench_download <link list> <save folder>.
// Prints the seconds it took; bench/download_bench.sh compares that with wget on the same list.
#include "delivery/downloadlayout.h"
#include "delivery/downloadworker.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct QuietListener : DownloadListener {
    void linkStarted(const LinkStart&) override {}
    void transferProgress(int, const std::string&) override { ++reports; }
    void finished() override { done = true; }
    long reports = 0;
    bool done = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <link list> <save folder ending in />\n", argv[0]);
        return 2;
    }
    DownloadJob job;
    std::ifstream list(argv[1]);
    TextList lines;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    job.chapters = {LooseLinks(lines)};
    job.saveFolder = argv[2];
    job.title = "Bench";
    QuietListener listener;
    const auto start = std::chrono::steady_clock::now();
    {
        DownloadWorker worker(std::move(job), listener);
        worker.start();
        worker.wait();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!listener.done) {
        std::fprintf(stderr, "the worker did not finish\n");
        return 1;
    }
    std::printf("%.3f\n", took.count());
    return 0;
}
