// SPDX-License-Identifier: GPL-3.0-or-later
// The settings tab as it meets the rest of the program when the main tab opens.
#include "support/aria2daemon.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <filesystem>

using namespace windowtesting;

namespace {

// Fixture for the settings tab, which a first run opens on.
class SettingsTabTest : public WindowTest {
protected:
    TMain& openOnSettings()
    {
        TMain& w = open(); // first run: the settings tab
        EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 2);
        return w;
    }
    // Opening tab 0 is what applies and saves the settings; returning to tab 2 right away lets the
    // next row be typed there and makes the next call a real change to tab 0, since setting the
    // current index a second time emits nothing.
    void backToMainTab()
    {
        control<QTabBar>("table")->setCurrentIndex(0);
        control<QTabBar>("table")->setCurrentIndex(2);
    }
    // Short lookup for the tab's line edits by object name.
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
};

TEST_F(SettingsTabTest, PortIsNormalisedWhenTheMainTabOpens)
{
    openOnSettings();
    // Spaces are trimmed and leading zeros dropped (" 0081 " becomes 81), text that is not a
    // number falls back to 8080, and a plain port stays; the conf line "port=" carries the same
    // value.
    const std::pair<const char*, const char*> rows[] = {{" 0081 ", "81"}, {"abc", "8080"}, {"3128", "3128"}};
    for (const auto& [typed, shown] : rows) {
        box("Proxy_port")->setText(QString::fromLatin1(typed));
        backToMainTab();
        EXPECT_EQ(box("Proxy_port")->text(), QString::fromLatin1(shown)) << typed;
        EXPECT_NE(readConf().find(std::string("port=") + shown), std::string::npos) << typed;
    }
}

TEST_F(SettingsTabTest, ShortLoginIsEmptied)
{
    openOnSettings();
    struct Row {
        const char* uid;
        const char* upwd;
        const char* uidAfter;
        const char* upwdAfter;
    };
    // Rows show the minimum lengths: the 3-character uid "abc" empties both boxes, as does the
    // 2-character password "pw", while a 4-character CJK uid is kept, so length is counted in
    // characters; " reader " comes back trimmed.
    const Row rows[] = {
        {"abc", "secret1", "", ""},
        {"reader", "pw", "", ""},
        {" reader ", "abcd", "reader", "abcd"},
        {"读者一号", "abcd", "读者一号", "abcd"},
    };
    for (const Row& row : rows) {
        box("uid")->setText(QString::fromUtf8(row.uid));
        box("upwd")->setText(QString::fromUtf8(row.upwd));
        backToMainTab();
        EXPECT_EQ(box("uid")->text(), QString::fromUtf8(row.uidAfter)) << row.uid << "/" << row.upwd;
        EXPECT_EQ(box("upwd")->text(), QString::fromUtf8(row.upwdAfter)) << row.uid << "/" << row.upwd;
    }
    // The password box stays masked, and the kept password "abcd" must appear nowhere in the conf.
    EXPECT_EQ(box("upwd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(readConf().find("abcd"), std::string::npos) << "the password never goes to the file";
}

TEST_F(SettingsTabTest, TypedRetryCountGoesToTheNearestBound)
{
    openOnSettings();
    auto* retries = control<QSpinBox>("ErrorMax");
    // Below the range goes up to 5 (3 and 0), above it goes down to 99 (200 and a number too big
    // for int), and 42 stays.
    const std::pair<const char*, int> rows[] = {{"3", 5}, {"200", 99}, {"99999999999", 99}, {"0", 5}, {"42", 42}};
    for (const auto& [typed, kept] : rows) {
        // Each row starts from 20, so a kept value can only come from the typed text.
        retries->setValue(20);
        retries->setFocus();
        // Selecting all makes the typed keys replace the old value rather than add to it.
        retries->selectAll();
        QTest::keyClicks(retries, QString::fromLatin1(typed));
        backToMainTab(); // leaving the box takes the typed text
        EXPECT_EQ(retries->value(), kept) << typed;
        // The trailing newline keeps "errormax=5" from also matching a longer number such as 50.
        EXPECT_NE(readConf().find("errormax=" + std::to_string(kept) + "\n"), std::string::npos) << typed;
    }
}

TEST_F(SettingsTabTest, ProxyReachesThePageClientAndLeavesItWhenSwitchedOff)
{
    TMain& w = openOnSettings();
    // Checking Proxy_set enables the server box; unchecking later disables it again.
    control<QCheckBox>("Proxy_set")->setChecked(true);
    EXPECT_TRUE(box("Proxy_server")->isEnabled());
    box("Proxy_server")->setText(QStringLiteral(" 127.0.0.1 "));
    box("Proxy_port")->setText(QStringLiteral("3128"));
    backToMainTab();
    EXPECT_EQ(w.pageClient().proxyHost(), "127.0.0.1");
    EXPECT_EQ(w.pageClient().proxyPort(), 3128);

    control<QCheckBox>("Proxy_set")->setChecked(false);
    EXPECT_FALSE(box("Proxy_server")->isEnabled());
    backToMainTab();
    // With the proxy off, the page client is left with an empty host after the main tab opens.
    EXPECT_EQ(w.pageClient().proxyHost(), "");
}

TEST_F(SettingsTabTest, ChangeFolderAppendsOneSlash)
{
    TMain& w = openOnSettings();
    // One slash is added unless the path already ends in one, and an empty pick becomes "/".
    const std::pair<QString, QString> rows[] = {{QStringLiteral("/srv/comics"), QStringLiteral("/srv/comics/")},
                                                {QStringLiteral("/"), QStringLiteral("/")},
                                                {QString(), QStringLiteral("/")}};
    for (const auto& [picked, shown] : rows) {
        // The picker is replaced by a lambda that checks the dialog title and returns the row's
        // path; picked is captured by copy because the window keeps the picker after the loop
        // moves on.
        w.setFolderPicker([picked](const QString& title) {
            EXPECT_EQ(title, QStringLiteral("文件保存位置:"));
            return picked;
        });
        w.modlstpatchClick();
        EXPECT_EQ(box("lstpatch")->text(), shown) << picked.toStdString();
    }
}

TEST_F(SettingsTabTest, Aria2AddressGoesToTheFileAndTheSecretNever)
{
    openOnSettings();
    // The default RPC address is in place before anything is typed.
    EXPECT_EQ(box("aria2_rpc")->text(), QStringLiteral("http://127.0.0.1:6800/jsonrpc"));
    EXPECT_EQ(box("aria2_secret")->echoMode(), QLineEdit::Password);
    // The address is trimmed on the way to the conf; the secret stays in its box but is never
    // written.
    box("aria2_rpc")->setText(QStringLiteral(" http://127.0.0.1:6801/jsonrpc "));
    box("aria2_secret")->setText(QStringLiteral("rpcT0ken"));
    backToMainTab();
    EXPECT_EQ(box("aria2_rpc")->text(), QStringLiteral("http://127.0.0.1:6801/jsonrpc"));
    EXPECT_EQ(box("aria2_secret")->text(), QStringLiteral("rpcT0ken"));
    const std::string conf = readConf();
    // The rpc line must come right after the [aria2] header.
    EXPECT_NE(conf.find("[aria2]\nrpc=http://127.0.0.1:6801/jsonrpc\n"), std::string::npos) << conf;
    EXPECT_EQ(conf.find("rpcT0ken"), std::string::npos) << "the secret never goes to the file";
}

TEST_F(SettingsTabTest, TestButtonShowsAria2sVersionOrWhyThereIsNone)
{
    openOnSettings();
    // A local aria2 started with the secret "s3cret" gives an address that answers.
    Aria2Daemon aria2("s3cret");
    // An address built on the port FreeLocalPort returns, where the last row expects no answer.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreeLocalPort()) + "/jsonrpc";
    struct Row {
        std::string address;
        const char* secret;
        QString shown; // the start of the answer
        const char* tip; // the start of its tool tip, for a failure
    } rows[] = {
        {aria2.rpcAddress(), "s3cret", QStringLiteral("aria2 1."), nullptr},
        {aria2.rpcAddress(), "wrong", QStringLiteral("连接失败"), "aria2 refused the RPC secret"},
        {closed, "s3cret", QStringLiteral("连接失败"), "aria2 does not answer"},
    };
    auto* answer = control<QLabel>("aria2_answer");
    for (const Row& row : rows) {
        box("aria2_rpc")->setText(QString::fromStdString(row.address));
        box("aria2_secret")->setText(QString::fromLatin1(row.secret));
        QTest::mouseClick(control<QPushButton>("aria2_test"), Qt::LeftButton);
        EXPECT_TRUE(answer->text().startsWith(row.shown)) << answer->text().toStdString() << " for " << row.secret;
        if (row.tip) {
            EXPECT_TRUE(answer->toolTip().startsWith(QString::fromLatin1(row.tip))) << answer->toolTip().toStdString();
        }
        // After each test the button is enabled again, so the next row can click it.
        EXPECT_TRUE(control<QPushButton>("aria2_test")->isEnabled());
    }
    // Failures reach the label only and are never raised as reported errors.
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join(QStringLiteral("\n")).toStdString();
}

TEST_F(SettingsTabTest, DownloadManagerButtonsReachTheAria2OfTheSettingsTab)
{
    const std::string save = home() + "/save/";
    std::filesystem::create_directories(save);
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreeLocalPort()) + "/jsonrpc";
    // The conf routes page requests through the sample web's port as a proxy and points aria2 at
    // an address with no listener.
    writeConf("[Main]\nsave_patch=" + save + "\n[Proxy_set]\non=1\nserver=127.0.0.1\nport=" +
              std::to_string(sampleWeb().port()) + "\n[aria2]\nrpc=" + closed + "\n");
    sampleWeb().reset();
    TMain& w = open();
    control<QLineEdit>("url")->setText(QStringLiteral("http://www.manhua3.test/comic/hero/"));
    QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
    // The analysis is done once the list holds more than two chapters and the tabs are enabled
    // again.
    ASSERT_TRUE(waitFor([&] { return control<QListWidget>("lst")->count() > 2 && control<QWidget>("table")->isEnabled(); }));
    auto* lst = control<QListWidget>("lst");
    // Only the first two chapters stay ticked.
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
    w.tmr1Timer();
    auto* status = control<QLabel>("status");

    // With aria2 silent the first hand-off fails, and its tool tip gives the reason.
    QTest::mouseClick(control<QPushButton>("gotoxl"), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("添加到迅雷失败"));
    EXPECT_TRUE(status->toolTip().startsWith(QStringLiteral("aria2 does not answer"))) << status->toolTip().toStdString();

    Aria2Daemon aria2("s3cret");
    // A new RPC address typed on the settings tab takes effect only when tab 0 opens again.
    control<QTabBar>("table")->setCurrentIndex(2);
    box("aria2_rpc")->setText(QString::fromStdString(aria2.rpcAddress()));
    box("aria2_secret")->setText(QStringLiteral("s3cret"));
    control<QTabBar>("table")->setCurrentIndex(0);
    w.tmr1Timer();
    QTest::mouseClick(control<QPushButton>("gotofg"), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("添加到FlashGet完成"));
    // A success clears the tool tip left behind by the earlier failure.
    EXPECT_EQ(status->toolTip(), QString()) << "the reason of the earlier failure is gone";
    // Chapters 12 and 11 of the comic have 3 and 5 pages.
    const auto pictures = [&] {
        // Counts .jpg files under save/down at any depth; a missing folder counts as zero.
        int count = 0;
        if (std::filesystem::exists(save + "down"))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(save + "down"))
                count += entry.path().extension() == ".jpg" ? 1 : 0;
        return count;
    };
    // The two chapters give 3 + 5 = 8 pictures; aria2 gets up to 30 s to fetch them.
    EXPECT_TRUE(waitFor([&] { return pictures() == 8; }, 30000)) << pictures();
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join(QStringLiteral("\n")).toStdString();
}

} // namespace
