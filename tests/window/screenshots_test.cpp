// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every tab for looking at the window; runs only when INKREEL_SHOTS_DIR names a folder.
#include "windowtesting.h"

#include "platform/zipwriter.h"
#include "readerwindow.h"
#include "text/codepage.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

using namespace windowtesting;

namespace {

using Screenshots = WindowTest;

// Takes one PNG per window state, in the order a user meets them: settings, settings with a login
// typed, the empty main tab, a filled chapter list, favorites, the notice with the busy gauge, the
// download panel and the folded window.
TEST_F(Screenshots, EveryTab)
{
    const char* dir = std::getenv("INKREEL_SHOTS_DIR");
    // Without the variable the test is skipped, so ordinary runs write no pictures.
    if (!dir)
        GTEST_SKIP() << "set INKREEL_SHOTS_DIR to take the pictures";
    TMain& w = open();
    const QString folder = QString::fromLocal8Bit(dir) + QLatin1Char('/');
    // shoot first waits a fixed 300 ms on a condition that never holds, so pending paint events
    // run before grab; a name such as "settings-login" is saved as folder + "settings-login.png".
    auto shoot = [&](const char* name) {
        waitFor([] { return false; }, 300);
        EXPECT_TRUE(w.grab().save(folder + QLatin1String(name) + QStringLiteral(".png")));
    };
    shoot("settings");
    // Qt shows keyboard focus only in an active window, so the window is activated before the uid
    // box takes focus.
    w.activateWindow();
    control<QLineEdit>("uid")->setFocus();
    control<QLineEdit>("uid")->setText(QStringLiteral("reader"));
    shoot("settings-login");
    control<QTabBar>("table")->setCurrentIndex(0);
    shoot("main-empty");
    // Fourteen rows, numbered 14 down to 1 through 15 - i, so the newest comes first; only i = 1
    // to 3 start checked.
    for (int i = 1; i <= 14; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("第%1话 旅途的开始").arg(15 - i), control<QListWidget>("lst"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i < 4 ? Qt::Checked : Qt::Unchecked);
    }
    // Title and info pass through Utf8ToGbk first, so these two setters take GBK bytes, while
    // setStatus takes a QString.
    w.setTitle(codepage::Utf8ToGbk("海边的图书馆"));
    w.setInfo(codepage::Utf8ToGbk("连载中"));
    w.setUpdate("2024-05-01");
    w.state().LastUrl = "http://comic.example.test/1/";
    w.setStatus(QStringLiteral("分析完成，共14话"), StatusColour::Success);
    // Going to tab 2 and back to 0 passes through the main tab's opening once more, now with the
    // list and labels filled in.
    control<QTabBar>("table")->setCurrentIndex(2);
    control<QTabBar>("table")->setCurrentIndex(0);
    // tmr1Timer is called directly so its work is done before the picture instead of on its own
    // schedule.
    w.tmr1Timer();
    shoot("main-list");
    // The favorites tree is looked up first; its rows are added after tab 1 is shown.
    auto* lv = control<QTreeWidget>("fav_lv");
    control<QTabBar>("table")->setCurrentIndex(1);
    // Each row fills four columns: title, state and two dates.
    for (const char* title : {"海边的图书馆", "星之旅人", "Moonlight Diner"}) {
        auto* item = new QTreeWidgetItem(lv);
        item->setText(0, QString::fromUtf8(title));
        item->setText(1, QStringLiteral("连载中"));
        item->setText(2, QStringLiteral("2024-05-01"));
        item->setText(3, QStringLiteral("2024-05-03"));
    }
    shoot("favorites");
    // The notice, the failure status, the shown progress panel and a gauge at 40 all go into one
    // picture.
    w.showVersionNotice();
    control<QTabBar>("table")->setCurrentIndex(0);
    w.setStatus(QStringLiteral("错误的URL"), StatusColour::Failure);
    control("FlatPanel1")->show();
    w.setGauge(40);
    shoot("main-notice-busy");
    w.setStatus(QStringLiteral("正在分析..."), StatusColour::Working);
    // The download picture swaps the progress panel for "downs" and sets its two labels by hand.
    control("FlatPanel1")->hide();
    control("downs")->show();
    control<QLabel>("lbl1")->setText(QStringLiteral("3/14  共 212 张"));
    control<QLabel>("lbl2")->setText(QStringLiteral("第3话/007.jpg"));
    shoot("main-download");
    control("downs")->hide();
    // A double click on hideorshow folds the window for the last picture.
    QTest::mouseDClick(control("hideorshow"), Qt::LeftButton);
    shoot("folded");
}

// A page of a sample comic: panels of soft gradients with a line of text each.
std::string SamplePage(int number)
{
    // A 1000 x 1500 page with four panels: a wide top one, two side by side and a wide bottom one,
    // 40 px from the edges with 30 px gaps.
    QImage page(1000, 1500, QImage::Format_RGB32);
    page.fill(QColor(0xfa, 0xf7, 0xf0));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect panels[] = {{40, 40, 920, 520}, {40, 590, 440, 430}, {520, 590, 440, 430}, {40, 1050, 920, 410}};
    int k = 0;
    for (const QRect& panel : panels) {
        QLinearGradient sky(panel.topLeft(), panel.bottomRight());
        // The hue moves 50 degrees per page and 35 per panel, wrapping at 360; for page 3, panel 2
        // this gives (150 + 70) % 360 = 220 at the start and 260 at the end.
        sky.setColorAt(0, QColor::fromHsv((number * 50 + k * 35) % 360, 70, 250));
        sky.setColorAt(1, QColor::fromHsv((number * 50 + k * 35 + 40) % 360, 120, 200));
        painter.fillRect(panel, sky);
        painter.setPen(QPen(Qt::black, 5));
        painter.drawRect(panel);
        // The white brush fills the speech bubble; it is reset to NoBrush at the loop's end,
        // because otherwise the next panel's drawRect would paint white over its gradient.
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Qt::black, 3));
        const QRect bubble(panel.left() + 30, panel.top() + 30, 300, 110);
        painter.drawEllipse(bubble);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(30);
        painter.setFont(font);
        // Odd panels carry a fixed line of text and even ones the page number.
        painter.drawText(bubble, Qt::AlignCenter, k % 2 ? QStringLiteral("潮水来了！") : QStringLiteral("第%1页").arg(number));
        painter.setBrush(Qt::NoBrush);
        ++k;
    }
    // The painter must end before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 90 into memory; the bytes go back as a std::string for ZipWriter::addBytes.
    page.save(&buffer, "JPEG", 90);
    return bytes.toStdString();
}

TEST_F(Screenshots, Reader)
{
    const char* dir = std::getenv("INKREEL_SHOTS_DIR");
    if (!dir)
        GTEST_SKIP() << "set INKREEL_SHOTS_DIR to take the pictures";
    // The chapter archive is built in the test's home folder.
    const std::string chapter = home() + "/海边的图书馆_第3话.cbz";
    ZipWriter zip(chapter);
    zip.addBytes("ComicInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<ComicInfo><Title>第3话</Title><Series>海边的图书馆</Series></ComicInfo>");
    // Twenty-four pages named 1.jpg to 24.jpg, each drawn with its own colours.
    for (int page = 1; page <= 24; ++page)
        zip.addBytes(std::to_string(page) + ".jpg", SamplePage(page));
    // The archive is closed before ReaderWindow opens it, so it is complete on disk.
    zip.close();
    ReaderWindow reader(QString::fromStdString(chapter));
    reader.resize(1000, 820);
    reader.show();
    // Two Right presses, then a wait until page 2 is ready and the view shows a page, so the
    // picture never catches a half-loaded page.
    QTest::keyClick(&reader, Qt::Key_Right);
    QTest::keyClick(&reader, Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] { return reader.pageReady(2) && reader.view()->showsPage(); }));
    // A further 300 ms lets the last paint finish.
    waitFor([] { return false; }, 300);
    // What the display shows, where there is one; the widget's own picture offscreen.
    QPixmap shot = reader.screen()->grabWindow(reader.winId());
    // When the screen gives nothing, or the platform is offscreen, the widget's own grab is used
    // instead.
    if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        shot = reader.grab();
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/reader.png")));
}

} // namespace
