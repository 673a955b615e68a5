// SPDX-License-Identifier: GPL-3.0-or-later
// The stop command in the window: an analysis, a link collection, a download and an update check
// each end when stopped against a host that stalls or refuses, the window is usable again, and the
// same operation then works.
#include "favorites/bookmarkstore.h"
#include "support/sampleweb.h"
#include "windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace windowtesting;
namespace fs = std::filesystem;

namespace {

// The sample comic that most tests analyse first.
const char* const Hero = "http://www.manhua3.test/comic/hero/";

class StopTest : public WindowTest {
protected:
    TMain& openWired()
    {
        // Each test starts from a reset sample web and a conf pointing at it, with autorename=0.
        sampleWeb().reset();
        fs::create_directories(save());
        writeSampleWebConf(save(), "autorename=0\n");
        TMain& w = open();
        // Key clicks such as Escape need the window to be active.
        QApplication::setActiveWindow(&w);
        return w;
    }

    // Runs `press` once `ready` holds, from inside the loop of the command that waits.
    void whenReady(const std::function<bool()>& ready, const std::function<void()>& press)
    {
        // The timer is parented to the tab bar so it goes away with the window; it checks every 20
        // ms and stops before press, so press runs only once.
        auto* timer = new QTimer(control("table"));
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, press] {
            if (!ready())
                return;
            timer->stop();
            press();
        });
        timer->start();
    }

    void analyse(TMain& w, const char* address)
    {
        control<QLineEdit>("url")->setText(QString::fromLatin1(address));
        QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
        // The tab bar turns enabled again when the analysis ends.
        ASSERT_TRUE(waitFor([&] { return control<QTabBar>("table")->isEnabled(); }));
        // tmr1Timer is called directly so the buttons follow the new list at once.
        w.tmr1Timer();
    }

    void tickNewest(TMain& w, int count)
    {
        auto* lst = control<QListWidget>("lst");
        // Ticks the first count rows, which are the newest chapters, and clears the rest.
        for (int i = 0; i < lst->count(); ++i)
            lst->item(i)->setCheckState(i < count ? Qt::Checked : Qt::Unchecked);
        w.tmr1Timer();
    }

    // The window after a stop: usable, and saying so.
    void expectStopped(TMain& w)
    {
        EXPECT_EQ(control<QLabel>("status")->text(), QStringLiteral("已停止"));
        EXPECT_TRUE(control<QTabBar>("table")->isEnabled());
        EXPECT_FALSE(control("FlatPanel1")->isVisible());
        // A stop leaves no collected links behind for a later run.
        EXPECT_TRUE(w.state().AllLinks.empty());
        w.tmr1Timer();
        EXPECT_TRUE(control("scan")->isEnabled());
    }

    std::string save() const { return home() + "/save/"; }

    std::vector<fs::path> filesEndingIn(const std::string& ending) const
    {
        // Matches the end of the whole path string; a missing down folder gives an empty list.
        std::vector<fs::path> found;
        if (fs::exists(save() + "down"))
            for (const auto& entry : fs::recursive_directory_iterator(save() + "down"))
                if (entry.is_regular_file() && entry.path().string().ends_with(ending))
                    found.push_back(entry.path());
        return found;
    }
};

} // namespace

TEST_F(StopTest, EscapeEndsAnAnalysisThatWaitsOnAStalledHost)
{
    TMain& w = openWired();
    // The chapter host is set to stall; Escape is pressed once the sample web has seen the first
    // request.
    sampleWeb().set("slow.www.manhua3.test", "30000");
    whenReady([] { return sampleWeb().requests("www.manhua3.test") > 0; },
              [&] { QTest::keyClick(&w, Qt::Key_Escape); });
    analyse(w, Hero);
    expectStopped(w);
    // The stopped analysis leaves the list empty, and after a reset the same address fills it
    // again.
    EXPECT_EQ(control<QListWidget>("lst")->count(), 0);

    sampleWeb().reset();
    analyse(w, Hero);
    EXPECT_GT(control<QListWidget>("lst")->count(), 2) << "the same analysis works again";
}

TEST_F(StopTest, TheProgressPanelButtonEndsACollectionOnARefusingChapterServer)
{
    TMain& w = openWired();
    analyse(w, Hero);
    tickNewest(w, 2);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    sampleWeb().reset();
    // The chapter server refuses, and the stop comes after at least three requests.
    sampleWeb().set("down.www.manhua3.test", "1");
    whenReady([] { return sampleWeb().requests("www.manhua3.test") >= 3; },
              [&] { QTest::mouseClick(control<QPushButton>("fltstop"), Qt::LeftButton); });
    QTest::mouseClick(control<QPushButton>("copybtn"), Qt::LeftButton);
    expectStopped(w);
    // The clipboard still holds "before", since a stopped collection delivers no links.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "links of a stopped collection are not delivered";
    EXPECT_EQ(control<QListWidget>("lst")->count(), 12) << "the chapters stay listed";

    sampleWeb().reset();
    tickNewest(w, 2);
    QTest::mouseClick(control<QPushButton>("copybtn"), Qt::LeftButton);
    EXPECT_EQ(control<QLabel>("status")->text(), QStringLiteral("复制到剪贴板完成"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("pic.manhua3.test")));
}

TEST_F(StopTest, AStoppedDownloadKeepsItsPartFileAndTheNextRunResumesIt)
{
    TMain& w = openWired();
    analyse(w, Hero);
    // One picture at a time (同时下载), so exactly one stalls; several at once: ParallelDownloadTest.
    control<QSpinBox>("downjobs")->setValue(1);
    sampleWeb().set("pictures.stall", "1");
    tickNewest(w, 1);
    QTest::mouseClick(control<QPushButton>("autodown"), Qt::LeftButton);
    // Waits for a single .part file that already holds bytes.
    ASSERT_TRUE(waitFor([&] {
        const auto parts = filesEndingIn(".part");
        return parts.size() == 1 && fs::file_size(parts[0]) > 0;
    }));
    QTest::mouseClick(control<QPushButton>("downstop"), Qt::LeftButton);
    expectStopped(w);
    EXPECT_FALSE(control("downs")->isVisible());
    const std::vector<fs::path> parts = filesEndingIn(".part");
    ASSERT_EQ(parts.size(), 1u) << "the half picture waits for the next run";
    const auto half = fs::file_size(parts[0]);
    EXPECT_EQ(filesEndingIn(".jpg").size(), 0u) << "nothing under a final name";

    sampleWeb().reset();
    tickNewest(w, 1);
    QTest::mouseClick(control<QPushButton>("autodown"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return control<QLabel>("status")->text() == QStringLiteral("下载完成"); }));
    EXPECT_TRUE(filesEndingIn(".part").empty());
    const std::vector<fs::path> pictures = filesEndingIn(".jpg");
    ASSERT_GT(pictures.size(), 2u);
    // The finished picture is the .part path without its extension.
    const fs::path resumed = parts[0].parent_path() / parts[0].stem();
    ASSERT_TRUE(fs::exists(resumed));
    EXPECT_GT(fs::file_size(resumed), half);
    // The resumed request starts one byte before the end of the part file; for a 4096-byte part it
    // asks for "Range: bytes=4095-".
    EXPECT_NE(sampleWeb().log().find("Range: bytes=" + std::to_string(half - 1) + "-"), std::string::npos)
        << "the picture went on from its last byte";
}

TEST_F(StopTest, AStoppedUpdateCheckEndsAfterTheComicItWasOn)
{
    TMain& w = openWired();
    // Three comics are analysed and joined to the favorites.
    for (const char* address : {Hero, "http://book.manhua3.test/book/jianghu/", "http://www.comic6.test/comic/88/"}) {
        analyse(w, address);
        ASSERT_TRUE(control<QPushButton>("join")->isEnabled()) << address;
        QTest::mouseClick(control<QPushButton>("join"), Qt::LeftButton);
    }
    control<QTabBar>("table")->setCurrentIndex(1);
    w.tmr1Timer();
    // Checked from the bottom of the list: the stalled comic comes first.
    sampleWeb().reset();
    // The book host is set to stall while site3.hero.extra is set; the stop comes on the book
    // host's first request.
    sampleWeb().set("slow.book.manhua3.test", "30000");
    sampleWeb().set("site3.hero.extra", "1");
    whenReady([] { return sampleWeb().requests("book.manhua3.test") > 0; },
              [&] { QTest::mouseClick(control<QPushButton>("fltstop"), Qt::LeftButton); });
    // FlatSpeedBtn4 starts the update check, which ends when the progress panel hides.
    QTest::mouseClick(control<QPushButton>("FlatSpeedBtn4"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !control("FlatPanel1")->isVisible(); }));
    expectStopped(w);
    EXPECT_EQ(sampleWeb().requests("book.manhua3.test"), 1) << "the stopped comic is not tried again";
    // The other comics were checked beside it; their outcomes come after the stopped one's and are
    // never applied.
    for (const FavoriteItem& item : BookmarkStore(home() + "/config/inkreel").FillFavorites())
        EXPECT_EQ(item.isupdate, "0") << item.address;

    sampleWeb().reset();
    // After a reset, the next check runs to the end and also reaches the comic6 host.
    QTest::mouseClick(control<QPushButton>("FlatSpeedBtn4"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !control("FlatPanel1")->isVisible(); }));
    EXPECT_GT(sampleWeb().requests("www.comic6.test"), 0) << "the next check runs to the end";
    EXPECT_NE(control<QLabel>("status")->text(), QStringLiteral("已停止"));
}
