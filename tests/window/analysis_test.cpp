// SPDX-License-Identifier: GPL-3.0-or-later
// A comic analysed in the window through the sample sites, then delivered as list file and clipboard text.
#include "support/sampleweb.h"
#include "windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace windowtesting;

namespace {

// Fixture whose window runs against the sample sites, with settings written into the test home's
// save folder before it opens.
class AnalysisWindowTest : public WindowTest {
protected:
    TMain& openWired()
    {
        // Clears the sample web's request counts before the window opens, so the count asserted
        // after the analysis holds only this test's requests.
        sampleWeb().reset();
        // The save folder is created first because writeSampleWebConf writes its file into it.
        std::filesystem::create_directories(home() + "/save");
        writeSampleWebConf(home() + "/save/", "autorename=1\n");
        return open();
    }
};

} // namespace

TEST_F(AnalysisWindowTest, EnterAnalysesOnceAndTheTickedChaptersReachListFileAndClipboard)
{
    TMain& w = openWired();
    auto* url = control<QLineEdit>("url");
    auto* lst = control<QListWidget>("lst");
    url->setText(QStringLiteral("http://www.manhua3.test/comic/hero/"));
    QTest::keyClick(url, Qt::Key_Return);
    // Waits first for the analysis to leave a trace, either chapters in the list or a recorded
    // LastUrl, then for the tab bar to be enabled again, which marks the analysis as ended.
    ASSERT_TRUE(waitFor([&] { return lst->count() > 0 || w.state().LastUrl.empty() == false; }));
    ASSERT_TRUE(waitFor([&] { return control<QWidget>("table")->isEnabled(); }));
    // The server list and the index page: a second analysis would ask the index again.
    EXPECT_EQ(sampleWeb().requests("www.manhua3.test"), 2) << "Enter started exactly one analysis";
    ASSERT_GT(lst->count(), 8);
    EXPECT_TRUE(control<QLabel>("status")->text().endsWith(QStringLiteral(" 个目录获取完成")));
    EXPECT_FALSE(control<QLabel>("title")->text().isEmpty());
    EXPECT_EQ(w.state().LastUrl, "http://www.manhua3.test/comic/hero/");

    lst->item(0)->setCheckState(Qt::Checked);
    lst->item(1)->setCheckState(Qt::Checked);
    // Calling tmr1Timer directly refreshes the enabling of the delivery buttons at once, after the
    // ticks change, instead of on the timer's next tick.
    w.tmr1Timer();
    // A screenshot is saved only when INKREEL_SHOTS_DIR names a folder.
    if (const char* shots = std::getenv("INKREEL_SHOTS_DIR"))
        w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/analysed.png"));
    QTest::mouseClick(control<QPushButton>("copybtn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return control<QLabel>("status")->text() == QStringLiteral("复制到剪贴板完成"); }));
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Two chapters are ticked, so the clipboard must hold at least two CRLF line breaks, the last
    // at the very end.
    EXPECT_GE(text.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("_0001.jpg"))) << text.toStdString();

    w.tmr1Timer();
    QTest::mouseClick(control<QPushButton>("mklst"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return control<QLabel>("status")->text() == QStringLiteral("导出图片连接完成"); }));
    // Exactly one .lst file must appear in the save folder, although two chapters are ticked.
    int lists = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home() + "/save"))
        lists += entry.path().extension() == ".lst" ? 1 : 0;
    EXPECT_EQ(lists, 1);

    // Bookmarking the comic switches the enabled button from join to del.
    w.tmr1Timer();
    ASSERT_TRUE(control<QPushButton>("join")->isEnabled());
    QTest::mouseClick(control<QPushButton>("join"), Qt::LeftButton);
    w.tmr1Timer();
    EXPECT_TRUE(control<QPushButton>("del")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("join")->isEnabled());
}
