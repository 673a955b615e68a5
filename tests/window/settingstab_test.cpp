// The settings tab as it meets the rest of the program when the main tab opens.
#include "windowtesting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

using namespace windowtesting;

namespace {

class SettingsTabTest : public WindowTest {
protected:
    TMain& openOnSettings()
    {
        TMain& w = open(); // first run: the settings tab
        EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 2);
        return w;
    }
    void backToMainTab()
    {
        control<QTabBar>("table")->setCurrentIndex(0);
        control<QTabBar>("table")->setCurrentIndex(2);
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
};

TEST_F(SettingsTabTest, PortIsNormalisedWhenTheMainTabOpens)
{
    openOnSettings();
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
    EXPECT_EQ(box("upwd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(readConf().find("abcd"), std::string::npos) << "the password never goes to the file";
}

TEST_F(SettingsTabTest, TypedRetryCountGoesToTheNearestBound)
{
    openOnSettings();
    auto* retries = control<QSpinBox>("ErrorMax");
    const std::pair<const char*, int> rows[] = {{"3", 5}, {"200", 99}, {"99999999999", 99}, {"0", 5}, {"42", 42}};
    for (const auto& [typed, kept] : rows) {
        retries->setValue(20);
        retries->setFocus();
        retries->selectAll();
        QTest::keyClicks(retries, QString::fromLatin1(typed));
        backToMainTab(); // leaving the box takes the typed text
        EXPECT_EQ(retries->value(), kept) << typed;
        EXPECT_NE(readConf().find("errormax=" + std::to_string(kept) + "\n"), std::string::npos) << typed;
    }
}

TEST_F(SettingsTabTest, ProxyReachesThePageClientAndLeavesItWhenSwitchedOff)
{
    TMain& w = openOnSettings();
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
    EXPECT_EQ(w.pageClient().proxyHost(), "");
}

TEST_F(SettingsTabTest, ChangeFolderAppendsOneSlash)
{
    TMain& w = openOnSettings();
    const std::pair<QString, QString> rows[] = {{QStringLiteral("/srv/comics"), QStringLiteral("/srv/comics/")},
                                                {QStringLiteral("/"), QStringLiteral("/")},
                                                {QString(), QStringLiteral("/")}};
    for (const auto& [picked, shown] : rows) {
        w.setFolderPicker([picked](const QString& title) {
            EXPECT_EQ(title, QStringLiteral("文件保存位置:"));
            return picked;
        });
        w.modlstpatchClick();
        EXPECT_EQ(box("lstpatch")->text(), shown) << picked.toStdString();
    }
}

} // namespace
