// SPDX-License-Identifier: GPL-3.0-or-later
// Times the reader on a 200-page CBZ of 1600×2400 JPEGs: process start to the first page painted,
// a turn to a ready page from the key to the end of its paint, and peak memory over all pages.
//
// Usage (under an X server, e.g. xvfb-run; bench/reader_bench.sh does it all):
//   bench_reader make CBZ         writes the chapter (kept when it is there already)
//   bench_reader start CBZ [N]    N fresh processes (11), each timed from its spawn to the first
//                                 page painted; also the process's own start time from /proc
//   bench_reader turns CBZ        100 turns to ready pages in each fit mode, then every page once
#include "pagedecoder.h"
#include "readerview.h"
#include "readerwindow.h"

#include "platform/sessionbus.h"
#include "platform/zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kPages = 200;
constexpr int kTurns = 100;

double BootMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// When this process was created, from field 22 of /proc/self/stat (clock ticks since boot).
double ProcessStartMs()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    // Fields after the name start at number 3; the start time is number 22.
    for (int number = 3; number <= 22; ++number)
        fields >> field;
    return std::stod(field) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

long PeakKb()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Gradients under noise and a few panels: JPEG cannot squeeze it much, as with real pages.
std::string MakePage(int number)
{
    QImage page(1600, 2400, QImage::Format_RGB32);
    unsigned seed = 2463534242u + unsigned(number) * 7919u;
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int noise = int(seed % 49) - 24;
            const int r = (x * 255 / 1600 + number * 11) % 256, g = y * 255 / 2400, b = (r + g) / 2;
            line[x] = qRgb(std::clamp(r + noise, 0, 255), std::clamp(g + noise, 0, 255), std::clamp(255 - b + noise, 0, 255));
        }
    }
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 8));
    for (int panel = 0; panel < 3; ++panel)
        painter.drawRect(60, 60 + panel * 770, 1480, 720);
    QFont font = painter.font();
    font.setPixelSize(220);
    painter.setFont(font);
    painter.drawText(QRect(60, 60, 1480, 720), Qt::AlignCenter, QString::number(number));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "JPEG", 85);
    return bytes.toStdString();
}

int Make(const std::string& path)
{
    if (std::filesystem::exists(path)) {
        std::printf("kept %s\n", path.c_str());
        return 0;
    }
    ZipWriter zip(path);
    zip.addBytes("ComicInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<ComicInfo><Title>第1话</Title><Series>Bench</Series></ComicInfo>");
    for (int page = 1; page <= kPages; ++page)
        zip.addBytes(QStringLiteral("%1.jpg").arg(page, 4, 10, QLatin1Char('0')).toStdString(), MakePage(page));
    zip.close();
    std::printf("wrote %s (%lld MB)\n", path.c_str(), (long long)(std::filesystem::file_size(path) >> 20));
    return 0;
}

// Processes events until `done`, for at most `ms`; false when it timed out.
bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// One fresh process: the reader as `inkreel --read` starts it, ended once the first page is painted.
int StartChild(const std::string& path, double spawnedAt)
{
    const double created = ProcessStartMs();
    sessionbus::PreventAutolaunch();
    int argc = 1;
    char name[] = "inkreel";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ReaderWindow reader(QString::fromStdString(path));
    QObject::connect(reader.view(), &ReaderView::painted, &reader, [&] {
        if (!reader.view()->showsPage())
            return;
        const double now = BootMs();
        std::printf("%.1f %.1f\n", now - spawnedAt, now - created);
        std::fflush(stdout);
        std::_Exit(0);
    });
    reader.show();
    return QApplication::exec();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Start(const char* self, const std::string& path, int runs)
{
    std::vector<double> spawned, created;
    for (int run = 0; run < runs; ++run) {
        int out[2];
        if (pipe(out) != 0)
            return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string at = std::to_string(BootMs());
        std::vector<char*> argv = {const_cast<char*>(self), const_cast<char*>("child"), const_cast<char*>(path.c_str()),
                                   const_cast<char*>(at.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0)
            return 1;
        close(out[1]);
        char text[128] = {};
        const ssize_t got = read(out[0], text, sizeof text - 1);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double fromSpawn = 0, fromCreation = 0;
        if (got <= 0 || std::sscanf(text, "%lf %lf", &fromSpawn, &fromCreation) != 2) {
            std::fprintf(stderr, "run %d painted nothing\n", run);
            return 1;
        }
        spawned.push_back(fromSpawn);
        created.push_back(fromCreation);
    }
    std::printf("(a) start to first page painted, %d runs: median %.1f ms, max %.1f ms (goal <= 150)\n", runs,
                Median(spawned), *std::max_element(spawned.begin(), spawned.end()));
    std::printf("    by the process start time of /proc (10 ms ticks): median %.1f ms\n", Median(created));
    return 0;
}

void Press(QWidget& window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

int Turns(const std::string& path)
{
    int argc = 1;
    char name[] = "inkreel";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ReaderWindow reader(QString::fromStdString(path));
    bool painted = false;
    QObject::connect(reader.view(), &ReaderView::painted, &reader, [&] { painted = true; });
    reader.show();
    if (!WaitFor([&] { return reader.windowHandle() && reader.windowHandle()->isExposed() && reader.pageReady(reader.page()); }))
        return 1;
    std::printf("window %dx%d, %d pages\n", reader.width(), reader.height(), reader.pageCount());

    for (const auto& [mode, key] : {std::pair{"fit page", Qt::Key_P}, std::pair{"fit width", Qt::Key_W}}) {
        Press(reader, key);
        Press(reader, Qt::Key_Home);
        std::vector<double> times;
        for (int turn = 0; turn < kTurns; ++turn) {
            const int next = reader.page() + 1;
            // Only turns to a page that is ready count; the reader has it ready while one reads.
            if (!WaitFor([&] { return reader.pageReady(next); }))
                return 1;
            WaitFor([] { return false; }, 2);
            painted = false;
            QElapsedTimer clock;
            clock.start();
            Press(reader, Qt::Key_Right);
            WaitFor([&] { return painted; });
            QCoreApplication::processEvents();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("(b) turn to a ready page, %s, %d turns: median %.2f ms, max %.2f ms (goal < 16)\n", mode, kTurns,
                    Median(times), *std::max_element(times.begin(), times.end()));
    }

    Press(reader, Qt::Key_P);
    Press(reader, Qt::Key_Home);
    const long before = PeakKb();
    // The peak from here on: every page in turn, each shown once it is decoded.
    std::ofstream("/proc/self/clear_refs") << "5";
    QElapsedTimer all;
    all.start();
    for (int page = 1; page < reader.pageCount(); ++page) {
        Press(reader, Qt::Key_Right);
        if (!WaitFor([&] { return reader.pageReady(page) && reader.view()->showsPage(); }))
            return 1;
    }
    std::printf("(c) peak resident memory paging through all %d pages: %.1f MiB (goal < 300), %.1f s;"
                " the peak of the turns before: %.1f MiB\n",
                reader.pageCount(), PeakKb() / 1024.0, all.elapsed() / 1e3, before / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "child" && argc == 4)
        return StartChild(argv[2], std::atof(argv[3]));
    if (mode == "make" && argc == 3) {
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        return Make(argv[2]);
    }
    if (mode == "start" && argc >= 3)
        return Start("/proc/self/exe", argv[2], argc > 3 ? std::atoi(argv[3]) : 11);
    if (mode == "turns" && argc == 3)
        return Turns(argv[2]);
    std::fprintf(stderr, "usage: %s make|start|turns CBZ\n", argv[0]);
    return 2;
}
