// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own behaviour: heights, folding, enabling of the commands, keys, links, error report.
#include "windowtesting.h"

#include "analysis/hosts.h"
#include "text/errors.h"

#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QUrl>

using namespace windowtesting;

namespace {

// Fixture for the window without the sample sites; every helper acts on the controls by their
// object names.
class BehaviourTest : public WindowTest {
protected:
    TMain& openOnMainTab()
    {
        // Points save_patch at the test home, so nothing is written outside it, and checks that
        // the window opens on tab 0, the main tab.
        writeConf("[Main]\nsave_patch=" + home() + "/\n");
        TMain& w = open();
        EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 0);
        return w;
    }

    // Adds a checkable chapter straight to the list with no analysis, so a test can set its tick
    // by hand.
    void addChapter(bool ticked)
    {
        auto* item = new QListWidgetItem(QStringLiteral("第1话"), control<QListWidget>("lst"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    void select(int tab) { control<QTabBar>("table")->setCurrentIndex(tab); }
    int mainPanelHeight() { return control("main_panel")->height(); }
    // A double click on the hideorshow bar folds the window or unfolds it.
    void doubleClickTitleBar() { QTest::mouseDClick(control("hideorshow"), Qt::LeftButton); }
};

TEST_F(BehaviourTest, EachTabHasItsHeight)
{
    TMain& w = openOnMainTab();
    struct Row {
        int tab;
        bool chapters;
        int height;
        const char* page;
        int mainPanel;
    };
    // Rows run in order on one window, so state carries over: at row 3 the empty main tab shrinks
    // the main panel to 30, row 4 adds a chapter on tab 2 while the hidden panel keeps 30, and row
    // 5 back on tab 0 grows it to 246.
    const Row rows[] = {
        {1, false, TMain::ListHeight, "fav_panel", 246},
        {2, false, TMain::SettingsHeight, "set_panel", 246},
        {0, false, TMain::AddressRowHeight, "main_panel", 30},
        {2, true, TMain::SettingsHeight, "set_panel", 30},
        {0, true, TMain::ListHeight, "main_panel", 246},
    };
    for (const Row& row : rows) {
        // The chapter is added only once, before the first row that needs one, and later rows keep
        // it.
        if (row.chapters && control<QListWidget>("lst")->count() == 0)
            addChapter(false);
        select(row.tab);
        EXPECT_EQ(w.clientHeight(), row.height) << "tab " << row.tab;
        EXPECT_EQ(mainPanelHeight(), row.mainPanel) << "tab " << row.tab;
        // Exactly one of the three pages is visible: the one the row names.
        for (const char* page : {"main_panel", "fav_panel", "set_panel"})
            EXPECT_EQ(control(page)->isVisible(), std::string(page) == row.page) << page << " on tab " << row.tab;
    }
}

TEST_F(BehaviourTest, FoldingOnTheMainTabWithNoChaptersUnfoldsToTheAddressRow)
{
    TMain& w = openOnMainTab();
    addChapter(false);
    select(2);
    select(0);
    // Selecting tab 2 and then the main tab with a chapter present sets the tall list height.
    ASSERT_EQ(w.clientHeight(), TMain::ListHeight);
    // A failed analysis leaves the list empty at the tall height.
    control<QListWidget>("lst")->clear();

    // With the list emptied on the main tab, folding and unfolding gives the address row height,
    // not the list height the window had before folding.
    doubleClickTitleBar();
    EXPECT_EQ(w.clientHeight(), TMain::FoldedHeight);
    doubleClickTitleBar();
    EXPECT_EQ(w.clientHeight(), TMain::AddressRowHeight);
    EXPECT_EQ(mainPanelHeight(), 30);
}

TEST_F(BehaviourTest, UnfoldingRestoresTheRememberedHeightOffTheMainTab)
{
    TMain& w = openOnMainTab();
    select(2);
    doubleClickTitleBar();
    EXPECT_EQ(w.clientHeight(), TMain::FoldedHeight);
    // Off the main tab a ticked chapter changes nothing: unfolding returns to the settings height.
    addChapter(true); // chapters only matter on the main tab
    doubleClickTitleBar();
    EXPECT_EQ(w.clientHeight(), TMain::SettingsHeight);

    select(0);
    doubleClickTitleBar();
    doubleClickTitleBar();
    EXPECT_EQ(w.clientHeight(), TMain::ListHeight) << "the main tab with chapters unfolds to the list";
}

TEST_F(BehaviourTest, CommandsFollowTheBusyStateTicksAndSite)
{
    TMain& w = openOnMainTab();
    const char* delivery[] = {"mklst", "copybtn", "gotofg", "gotoxl", "autodown"};
    struct Row {
        bool busy;
        bool ticked;
        int site;
        std::set<std::string> enabled; // delivery buttons expected enabled
    };
    // Delivery buttons need a ticked chapter and an idle window; sites 21 and 27 enable only
    // gotoxl and autodown, and busy disables every delivery button along with the address and
    // search controls.
    const Row rows[] = {
        {false, false, 3, {}},
        {false, true, 3, {"mklst", "copybtn", "gotofg", "gotoxl", "autodown"}},
        {false, true, 21, {"gotoxl", "autodown"}},
        {false, true, 27, {"gotoxl", "autodown"}},
        {true, true, 3, {}},
    };
    // Two chapters, of which only item 1 changes its tick per row; item 0 stays unticked, so one
    // tick is enough to enable delivery.
    addChapter(false);
    addChapter(false);
    for (const Row& row : rows) {
        control<QListWidget>("lst")->item(1)->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
        w.state().SiteCode = row.site;
        w.setBusy(row.busy);
        w.tmr1Timer();
        for (const char* name : delivery)
            EXPECT_EQ(control(name)->isEnabled(), row.enabled.count(name) == 1)
                << name << " busy=" << row.busy << " ticked=" << row.ticked << " site=" << row.site;
        for (const char* name : {"url", "scan", "FlatSpeedBtn1", "fltspdbtn1", "FlatSpeedBtn4", "FlatEdit1"})
            EXPECT_EQ(control(name)->isEnabled(), !row.busy) << name;
    }
}

TEST_F(BehaviourTest, FavoritesButtonsShowOnlyForAStandingAnalysis)
{
    TMain& w = openOnMainTab();
    addChapter(false);
    struct Row {
        std::string lastUrl;
        bool inFavorites;
        bool join;
        bool del;
    };
    // join needs a non-empty LastUrl not yet in favorites, del needs it in favorites, and an empty
    // LastUrl disables both.
    const Row rows[] = {
        {"", false, false, false},
        {"http://comic.example.test/1/", false, true, false},
        {"http://comic.example.test/1/", true, false, true},
    };
    for (const Row& row : rows) {
        w.state().LastUrl = row.lastUrl;
        w.state().InFavorites = row.inFavorites;
        w.tmr1Timer();
        EXPECT_EQ(control("join")->isEnabled(), row.join) << row.lastUrl << row.inFavorites;
        EXPECT_EQ(control("del")->isEnabled(), row.del) << row.lastUrl << row.inFavorites;
    }
}

TEST_F(BehaviourTest, ChapterMenuOpensOnTheListAndItsKeysWorkThere)
{
    TMain& w = openOnMainTab();
    for (int i = 0; i < 3; ++i)
        addChapter(i == 1);
    // Switching away and back with chapters present gives the list its tall height, so the point
    // clicked inside it below lands on the list.
    select(2);
    select(0);
    auto* lst = control<QListWidget>("lst");
    auto* pm = control<QMenu>("pm");
    auto* n1 = pm->findChild<QAction*>(QStringLiteral("N1"));
    auto* n2 = pm->findChild<QAction*>(QStringLiteral("N2"));
    ASSERT_TRUE(n1 && n2);
    // Renders each chapter's tick as x or a dot, so a row of ticks can be compared as one string.
    auto ticks = [&] {
        QString marks;
        for (int i = 0; i < lst->count(); ++i)
            marks += lst->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('.');
        return marks;
    };
    auto rightClickList = [&] {
        // The right click goes to the window handle at a viewport point mapped into window
        // coordinates; the menu then gets up to 2000 ms to appear.
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, lst->viewport()->mapTo(&w, QPoint(30, 5)));
        return waitFor([&] { return pm->isVisible(); }, 2000);
    };

    lst->setFocus();
    // Ctrl+A and Ctrl+Z only act in the list, so the list must have focus before the keys are
    // sent.
    ASSERT_TRUE(waitFor([&] { return lst->hasFocus(); }, 2000));
    QTest::keyClick(lst, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ticks(), QStringLiteral("xxx")) << "Ctrl+A in the list";
    QTest::keyClick(lst, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ticks(), QStringLiteral("...")) << "Ctrl+Z in the list";

    // "标记全部" keeps its check mark however often it is used.
    for (int use = 0; use < 2; ++use) {
        ASSERT_TRUE(rightClickList()) << "a right click in the list opens its menu";
        EXPECT_TRUE(n1->isChecked());
        // Clicking N1 ticks every chapter and closes the menu; N1 stays checked after each use.
        QTest::mouseClick(pm, Qt::LeftButton, {}, pm->actionGeometry(n1).center());
        EXPECT_FALSE(pm->isVisible());
        EXPECT_EQ(ticks(), QStringLiteral("xxx")) << "use " << use;
        EXPECT_TRUE(n1->isChecked()) << "use " << use;
    }
    ASSERT_TRUE(rightClickList());
    // N2 clears every tick, and N1 still keeps its check mark.
    QTest::mouseClick(pm, Qt::LeftButton, {}, pm->actionGeometry(n2).center());
    EXPECT_EQ(ticks(), QStringLiteral("..."));
    EXPECT_TRUE(n1->isChecked());

    // The keys belong to the list alone.
    auto* other = control<QPushButton>("scan");
    other->setFocus();
    ASSERT_TRUE(waitFor([&] { return other->hasFocus(); }, 2000));
    // With focus on the scan button, Ctrl+A leaves all three chapters unticked.
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ticks(), QStringLiteral("..."));
}

TEST_F(BehaviourTest, EnterInTheAddressBoxClicksScanOnce)
{
    openOnMainTab();
    QSignalSpy clicks(control<QPushButton>("scan"), &QPushButton::clicked);
    QTest::keyClick(control<QLineEdit>("url"), Qt::Key_Return);
    // One Return in the address box emits exactly one clicked signal from scan.
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClicks(control<QLineEdit>("url"), QStringLiteral("ABC"));
    EXPECT_EQ(control<QLineEdit>("url")->text(), QStringLiteral("http://abc"));
}

TEST_F(BehaviourTest, LinksOpenTheirAddresses)
{
    openOnMainTab();
    QTest::mouseClick(control("FlatSpeedBtn1"), Qt::LeftButton);
    QTest::mouseClick(control("fltspdbtn1"), Qt::LeftButton);
    // The picture img2 reacts to a press, the other three controls to a click.
    QTest::mousePress(control("img2"), Qt::LeftButton);
    QTest::mouseClick(control("lbl2"), Qt::LeftButton);
    // The order of the expected addresses follows the order of the clicks; the last is the down
    // folder under the test home, as a file URL.
    const QStringList expected = {QString::fromLatin1(hosts::HelpPage), QString::fromLatin1(hosts::SearchPage),
                                  QString::fromLatin1(hosts::HomePage),
                                  QUrl::fromLocalFile(QString::fromStdString(home() + "/down")).toString()};
    EXPECT_EQ(opened, expected);
}

TEST_F(BehaviourTest, AnEscapingErrorIsReportedAndEndsTheBusyState)
{
    TMain& w = openOnMainTab();
    w.setBusy(true);
    // The command throws while the window is busy; its message must be reported and the tab bar
    // enabled again, which shows the busy state ended.
    w.runCommand([] { throw FileError("cannot write /x/inkreel.conf"); });
    EXPECT_EQ(reportedErrors(), QStringList{QStringLiteral("cannot write /x/inkreel.conf")});
    EXPECT_TRUE(control("table")->isEnabled());
}

} // namespace
