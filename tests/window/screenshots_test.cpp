// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every tab for looking at the window; runs only when INKREEL_SHOTS_DIR names a folder.
#include "windowtesting.h"

#include "text/codepage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

using namespace windowtesting;

namespace {

using Screenshots = WindowTest;

TEST_F(Screenshots, EveryTab)
{
    const char* dir = std::getenv("INKREEL_SHOTS_DIR");
    if (!dir)
        GTEST_SKIP() << "set INKREEL_SHOTS_DIR to take the pictures";
    TMain& w = open();
    const QString folder = QString::fromLocal8Bit(dir) + QLatin1Char('/');
    auto shoot = [&](const char* name) {
        waitFor([] { return false; }, 300);
        EXPECT_TRUE(w.grab().save(folder + QLatin1String(name) + QStringLiteral(".png")));
    };
    shoot("settings");
    w.activateWindow();
    control<QLineEdit>("uid")->setFocus();
    control<QLineEdit>("uid")->setText(QStringLiteral("reader"));
    shoot("settings-login");
    control<QTabBar>("table")->setCurrentIndex(0);
    shoot("main-empty");
    for (int i = 1; i <= 14; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("第%1话 旅途的开始").arg(15 - i), control<QListWidget>("lst"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i < 4 ? Qt::Checked : Qt::Unchecked);
    }
    w.setTitle(codepage::Utf8ToGbk("海边的图书馆"));
    w.setInfo(codepage::Utf8ToGbk("连载中"));
    w.setUpdate("2024-05-01");
    w.state().LastUrl = "http://comic.example.test/1/";
    w.setStatus(QStringLiteral("分析完成，共14话"), StatusColour::Success);
    control<QTabBar>("table")->setCurrentIndex(2);
    control<QTabBar>("table")->setCurrentIndex(0);
    w.tmr1Timer();
    shoot("main-list");
    auto* lv = control<QTreeWidget>("fav_lv");
    control<QTabBar>("table")->setCurrentIndex(1);
    for (const char* title : {"海边的图书馆", "星之旅人", "Moonlight Diner"}) {
        auto* item = new QTreeWidgetItem(lv);
        item->setText(0, QString::fromUtf8(title));
        item->setText(1, QStringLiteral("连载中"));
        item->setText(2, QStringLiteral("2024-05-01"));
        item->setText(3, QStringLiteral("2024-05-03"));
    }
    shoot("favorites");
    w.showVersionNotice();
    control<QTabBar>("table")->setCurrentIndex(0);
    w.setStatus(QStringLiteral("错误的URL"), StatusColour::Failure);
    control("FlatPanel1")->show();
    w.setGauge(40);
    shoot("main-notice-busy");
    w.setStatus(QStringLiteral("正在分析..."), StatusColour::Working);
    control("FlatPanel1")->hide();
    control("downs")->show();
    control<QLabel>("lbl1")->setText(QStringLiteral("3/14  共 212 张"));
    control<QLabel>("lbl2")->setText(QStringLiteral("第3话/007.jpg"));
    shoot("main-download");
    control("downs")->hide();
    QTest::mouseDClick(control("hideorshow"), Qt::LeftButton);
    shoot("folded");
}

} // namespace
