// SPDX-License-Identifier: GPL-3.0-or-later
// Times a scraper-style match loop over large GBK pages: Matcher (PCRE2 JIT) against std::regex.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "platform/matcher.h"

namespace {

// What one run of a match loop found, so both engines can be checked against each other.
struct LoopResult {
    // The match count and checksum together let Compare tell whether both engines found the same
    // groups.
    long matches = 0;
    unsigned long checksum = 0;
    double seconds = 0;
};

// Folds the group's bytes into a rolling hash that depends on their order. From checksum 0, "ab"
// gives 0*131+97 = 97, then 97*131+98 = 12805. Unsigned overflow wraps, which is defined
// behaviour.
void Fold(LoopResult& r, const std::string& group)
{
    for (unsigned char c : group)
        r.checksum = r.checksum * 131 + c;
}

// A chapter list page in GBK: `items` chapter links spread over about `bytes` bytes, with
// near-miss lines and Chinese filler between them.
std::string BuildPage(size_t bytes, int items)
{
    // Filler is appended until the page reaches each link's target size; its /news/ link is a near
    // miss that the /comic/ pattern must reject.
    const std::string filler = "<div class=\"ad\">\xC2\xFE\xBB\xAD\xB8\xFC\xD0\xC2</div>\r\n"
                               "<li><a href=\"/news/1.htm\">\xD0\xC2\xCE\xC5</a></li>\n";
    std::string page = "<html><head><title>\xC2\xFE\xBB\xAD</title></head><body>\n";
    page.reserve(bytes + 4096);
    for (int i = 0; i < items; ++i) {
        // The size the page should reach after link i, which spreads the links evenly: 1 MB with
        // 3000 links puts one about every 350 bytes (1048576 / 3000 ≈ 349.5).
        const size_t target = (i + 1) * bytes / items;
        page += "<li><a href=\"/comic/77/" + std::to_string(100000 + i) + ".htm\" title=\"\xB5\xDA" +
                std::to_string(i) + "\xBB\xB0\">\xB5\xDA" + std::to_string(i) + "\xBB\xB0</a></li>\n";
        while (page.size() < target)
            page += filler;
    }
    return page + "</body></html>";
}

const char* const kPcrePattern = "<li><a href=\"(/comic/\\d+/\\d+\\.htm)\" title=\"(.*?)\">(.*?)</a></li>";
// In ECMAScript syntax [\s\S] also matches line ends, where '.' does not; BuildPage writes no line
// end inside a title or link text.
const char* const kStdPattern = "<li><a href=\"(/comic/\\d+/\\d+\\.htm)\" title=\"([\\s\\S]*?)\">([\\s\\S]*?)</a></li>";

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The timed span includes setting the expression and the input, as the header line printed by main
// says.
LoopResult RunMatcher(const std::string& page)
{
    LoopResult r;
    const auto start = std::chrono::steady_clock::now();
    Matcher m;
    m.setExpression(kPcrePattern, "benchmark pattern");
    m.setInput(page);
    // exec finds the first match and execNext each following one; groups 1 to 3 are folded in that
    // order, as RunStdRegex does, so the checksums can be compared.
    if (m.exec()) {
        do {
            ++r.matches;
            for (int g = 1; g <= 3; ++g)
                Fold(r, m.match(g));
        } while (m.execNext());
    }
    r.seconds = Since(start);
    return r;
}

LoopResult RunStdRegex(const std::string& page)
{
    LoopResult r;
    const auto start = std::chrono::steady_clock::now();
    // Compiling the regex falls inside the timed span as well, so both engines are timed on the
    // same work.
    const std::regex re(kStdPattern);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), re); it != std::sregex_iterator(); ++it) {
        ++r.matches;
        for (int g = 1; g <= 3; ++g)
            Fold(r, (*it)[g].str());
    }
    r.seconds = Since(start);
    return r;
}

// std::regex recurses per character and may overflow the stack or take very long on big pages,
// so it runs in a child process with a time limit; a crash or time-out is reported, not suffered.
bool RunIsolated(const std::function<LoopResult()>& run, unsigned timeLimit, LoopResult& result, std::string& failure)
{
    // The pipe carries the child's LoopResult as raw bytes; the child is a fork of this same
    // program, so the struct layout on both ends is the same.
    int fds[2];
    if (pipe(fds) != 0) {
        failure = "cannot create a pipe";
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // SIGALRM's default action ends the child after timeLimit seconds; the parent then reads
        // that signal from the wait status.
        alarm(timeLimit);
        LoopResult r = run();
        const bool written = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        // _exit ends the child without running exit handlers or flushing the stdio buffers it
        // copied from the parent, so pending output is not printed twice.
        _exit(written ? 0 : 1);
    }
    // The parent closes its write end before reading, so a child that dies without writing gives
    // end of file rather than a read that waits forever.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        failure = "cannot fork";
        return false;
    }
    // A short or empty read means the child died or could not write; the wait status below tells
    // which.
    const bool got = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    int status = 0;
    // Reaping the child fills status, which the failure text below is built from.
    waitpid(child, &status, 0);
    if (got)
        return true;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        failure = "gave up after " + std::to_string(timeLimit) + " s";
    else if (WIFSIGNALED(status))
        failure = std::string("crashed (") + strsignal(WTERMSIG(status)) + ", likely stack overflow)";
    else
        failure = "failed";
    return false;
}

// Matcher runs `repeats` times and the fastest run is kept; std::regex runs once, in a child
// process with a limit of 300 seconds.
void Compare(const char* name, size_t bytes, int items, int repeats)
{
    const std::string page = BuildPage(bytes, items);
    std::printf("%s page: %zu bytes, %d chapter links\n", name, page.size(), items);

    LoopResult best;
    for (int i = 0; i < repeats; ++i) {
        LoopResult r = RunMatcher(page);
        // The first run is always taken, since best starts at zero seconds and could not be beaten
        // otherwise.
        if (i == 0 || r.seconds < best.seconds)
            best = r;
    }
    std::printf("  Matcher (best of %d): %9.4f s  %ld matches  checksum %lx\n", repeats, best.seconds, best.matches, best.checksum);

    LoopResult other;
    std::string failure;
    if (!RunIsolated([&] { return RunStdRegex(page); }, 300, other, failure)) {
        std::printf("  std::regex (one run): could not cope with this page: %s\n", failure.c_str());
        return;
    }
    // The std::regex result is checked against the best Matcher run by both match count and
    // checksum.
    std::printf("  std::regex (one run): %9.4f s  %ld matches  checksum %lx%s\n", other.seconds, other.matches, other.checksum,
                other.matches == best.matches && other.checksum == best.checksum ? "" : "  (RESULTS DIFFER)");
    // A ratio above 1 means std::regex was slower than Matcher's best run.
    std::printf("  ratio std::regex / Matcher: %.1fx\n", other.seconds / best.seconds);
}

} // namespace

int main()
{
    std::printf("Set expression + match loop over all matches, reading groups 1 to 3.\n");
    Compare("1 MB", 1 << 20, 3000, 5);
    // 10 << 20 is 10485760 bytes; BuildPage overshoots the target only by the last filler block
    // and the closing tags.
    Compare("10 MB", 10 << 20, 8000, 3);
    return 0;
}
