// SPDX-License-Identifier: GPL-3.0-or-later
// What every delivery writes for chapters of the sample sites, compared with a stored capture.
#include "delivery/autodownload.h"
#include "delivery/downloadlayout.h"
#include "delivery/listdelivery.h"
#include "delivery/managerhandoff.h"
#include "drivers/linkcollection.h"
#include "drivers/scandriver.h"
#include "sites/sites.h"
#include "support/plainmainview.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Analysed sample comics and the list entries ticked (newest first, as the list shows them).
struct Row {
    int code;
    std::vector<int> ticks;
};

const Row kRows[] = {
    {3, {0, 2}}, {5, {1, 2}}, {6, {0, 1}}, {13, {0}}, {15, {0, 1}}, {17, {8, 9}}, {19, {0, 1}}, {21, {0, 1}},
};

const std::filesystem::path kCapture = std::filesystem::path(INKREEL_SOURCE_DIR) / "tests/delivery/deliveries.txt";

// Bytes shown as UTF-8 text, line ends visible, so a change of one byte shows in the diff.
std::string Shown(const std::string& gbk)
{
    std::string text;
    for (char c : codepage::GbkToUtf8(gbk)) {
        if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

std::string Relative(const std::string& path, const std::string& root)
{
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

struct Records : ::testing::Test {
    // The sample server is reset for each test so state left by an earlier test cannot change the
    // answers.
    void SetUp() override { sampleWeb().reset(); }

    // A fresh view with the row's comic analysed and its chapters ticked.
    std::unique_ptr<PlainMainView> analysed(const Row& row, bool rename, bool separate)
    {
        auto view = std::make_unique<PlainMainView>(data.path().string());
        view->ctx.useSampleWeb();
        view->saveDir = save.slashed();
        view->rename = rename;
        view->separate = separate;
        // The last example with the row's code wins; if none matches, the URL stays unset and the
        // analysis expectation below reports the code.
        for (const SiteExample& example : SiteExamples())
            if (example.code == row.code)
                view->url = example.address;
        // EXPECT rather than ASSERT, so a failed analysis still lets the remaining rows run.
        EXPECT_TRUE(RunAnalysis(*view)) << row.code;
        for (int tick : row.ticks)
            if (tick < view->chapterCount())
                view->tickChapter(tick);
        return view;
    }

    // The files under the save folder, each with its bytes, then emptied.
    std::string savedFiles()
    {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(save.path()))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        // The recursive iterator gives no fixed order, so the paths are sorted to keep the text
        // comparable with the capture.
        std::sort(paths.begin(), paths.end());
        std::string text;
        for (const auto& path : paths)
            text += "file " + Relative(path.string(), save.slashed()) + "\n" + Shown(ReadFileBytes(path)) + "\n";
        // Only the entries inside the save folder are removed, leaving the folder itself for the
        // next delivery.
        for (const auto& entry : std::filesystem::directory_iterator(save.path()))
            std::filesystem::remove_all(entry.path());
        return text;
    }

    // Everything each delivery writes for one row.
    std::string deliveries(const Row& row)
    {
        std::ostringstream out;
        // Each row is delivered plain and then renamed, and every delivery starts from a freshly
        // analysed view.
        for (const bool rename : {false, true}) {
            const std::string head = "== site " + std::to_string(row.code) + (rename ? " renamed" : " plain") + ": ";
            auto view = analysed(row, rename, false);
            CopyLinksToClipboard(*view);
            out << head << "clipboard\n" << Shown(codepage::Utf8ToGbk(view->clipboard)) << "\n";

            view = analysed(row, rename, false);
            MakeListFiles(*view);
            out << head << "merged list\n" << savedFiles();

            // The same lists again with `separate` on, to capture how the files are split.
            view = analysed(row, rename, true);
            MakeListFiles(*view);
            out << head << "separate lists\n" << savedFiles();

            out << head << "hand-offs\n" << handOffs(row, rename);
        }
        // Download places are written once per row, after both rename passes.
        out << "== site " << row.code << ": download places\n" << downloadPlaces(row);
        return out.str();
    }

    // The calls both download-manager buttons make.
    std::string handOffs(const Row& row, bool rename)
    {
        std::string text;
        AutomationRegistry registry;
        struct Recorder : AutomationServer {
            explicit Recorder(std::string& text) : text(text) {}
            // Each call becomes "method(" followed by every argument's text, then each of its list
            // items followed by " | ", then ", ", and finally ")" on its own line.
            void invoke(const std::string& method, const AutomationArguments& arguments) override
            {
                text += method + "(";
                for (const AutomationValue& value : arguments) {
                    text += value.text;
                    for (const std::string& item : value.texts)
                        text += item + " | ";
                    text += ", ";
                }
                text += ")\n";
            }
            std::string& text;
        };
        // Both automation names build recorders on the same string, so the calls of both buttons
        // land in `text` in the order they are made.
        registry.add("JetCar.Netscape", [&text] { return std::make_unique<Recorder>(text); });
        registry.add("ThunderAgent.Agent.1", [&text] { return std::make_unique<Recorder>(text); });
        auto view = analysed(row, rename, false);
        HandToFlashGet(*view, registry);
        view = analysed(row, rename, false);
        HandToThunder(*view, registry);
        return text;
    }

    // Where the built-in downloader puts each picture (it forces renaming on).
    std::string downloadPlaces(const Row& row)
    {
        auto view = analysed(row, true, false);
        CollectLinks(*view);
        std::string text;
        DownloadLayout layout(view->saveFolder(), view->title());
        for (const ChapterRecord& chapter : view->state().CollectedChapters)
            for (size_t i = 0; i < chapter.links.size(); ++i)
                text += Shown(RequestAddress(chapter.links[i])) + " -> " +
                        Shown(Relative(layout.place(chapter, i).path(), save.slashed())) + "\n";
        return text;
    }

    TempFolder data;
    TempFolder save;
};

} // namespace

// The capture was taken before the chapters became records; what the deliveries write must not
// change by a byte. INKREEL_WRITE_CAPTURE=1 writes it anew.
TEST_F(Records, EveryDeliveryWritesWhatItWroteBefore)
{
    std::string all;
    for (const Row& row : kRows)
        all += deliveries(row);
    // With the variable set, the capture is rewritten from this run and the comparison is skipped.
    if (std::getenv("INKREEL_WRITE_CAPTURE")) {
        // Binary mode keeps the bytes exactly as produced, with no line-end translation.
        std::ofstream(kCapture, std::ios::binary) << all;
        GTEST_SKIP() << "capture written";
    }
    const std::string stored = ReadFileBytes(kCapture);
    // An empty or unreadable capture fails here rather than passing against nothing.
    ASSERT_FALSE(stored.empty()) << kCapture;
    std::istringstream want(stored), got(all);
    std::string wantLine, gotLine;
    int number = 0;
    while (std::getline(want, wantLine)) {
        ++number;
        ASSERT_TRUE(std::getline(got, gotLine)) << "output ends before line " << number << ": " << wantLine;
        ASSERT_EQ(gotLine, wantLine) << "line " << number;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "more output than captured: " << gotLine;
}

// Site 17's pictures want the cookie of their own chapter's fifth page, which the server checks.
TEST_F(Records, EachChapterCarriesTheRefererAndCookieItsScraperLeft)
{
    sampleWeb().set("site17.cookies", "1");
    auto view = analysed({17, {8, 9}}, true, false);
    CollectLinks(*view);
    const ChapterRecords& chapters = view->state().CollectedChapters;
    ASSERT_EQ(chapters.size(), 2u);
    // Tick 9 comes out first and carries the "_1" cookie, so the collected chapters run opposite
    // to the list's newest-first order.
    EXPECT_EQ(chapters[0].place, 9);
    EXPECT_EQ(chapters[0].cookie, "view=1871_1;seen=1;seen=1;");
    EXPECT_EQ(chapters[1].cookie, "view=1871_2;seen=1;seen=1;");
    for (const ChapterRecord& chapter : chapters)
        EXPECT_EQ(chapter.referer, view->state().LastUrl);

    struct Settings : DownloadSettings {
        bool skipDownloaded() const override { return true; }
        int errorMax() const override { return 5; }
        int jobs() const override { return 4; }
        void setRenameOn() override {}
    } settings;
    struct Listener : DownloadListener {
        void linkStarted(const LinkStart&) override {}
        void transferProgress(int, const std::string&) override {}
        void finished() override {}
        void linkFinished(const LinkEnd& end) override { stored += end.stored ? 1 : 0; }
        // Atomic, because with four jobs the outcomes may be reported from several threads at
        // once.
        std::atomic<int> stored{0};
    } listener;
    auto worker = StartDownload(*view, settings, listener);
    // A null worker ends the test here instead of crashing on wait().
    ASSERT_TRUE(worker);
    worker->wait();
    EXPECT_EQ(listener.stored, 5) << "two pictures of chapter 1, three of chapter 2";
}
