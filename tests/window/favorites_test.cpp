// SPDX-License-Identifier: GPL-3.0-or-later
// The favorites tab in the window: bookmarks, the update check over sample comics, sorting,
// filtering, removal, and closing the window while the check runs.
#include "support/sampleweb.h"
#include "windowtesting.h"

#include "favorites/bookmarkstore.h"
#include "platform/inifile.h"
#include "settings/datafolder.h"
#include "text/gbk.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <tuple>

using namespace windowtesting;

namespace {

// Four comics on three sample hosts. Jianghu's host is the one the update check later takes down,
// and Shanhai is the comic that gets the extra chapter.
const char* const Hero = "http://www.manhua3.test/comic/hero/";
const char* const Jianghu = "http://book.manhua3.test/book/jianghu/";
const char* const Shanhai = "http://www.manhua5.test/comic/1206/";
const char* const Moon = "http://www.comic6.test/comic/88/";

// Opens the main window against the sample web server and records every confirmation question the
// window asks. Each question is answered with the fixture's `answer`, so a test can check both
// what was asked and what the reply did.
class FavoritesWindowTest : public WindowTest {
protected:
    // Resets the sample server before the config is written and the window opens. The confirmer is
    // installed after open(), so every later question goes through `questions`.
    TMain& openWired()
    {
        sampleWeb().reset();
        writeSampleWebConf(home() + "/");
        TMain& w = open();
        w.setConfirmer([this](const QString& question) {
            questions.push_back(question);
            return answer;
        });
        return w;
    }

    // Clicks through the window system, so a right button press also asks for the context menu.
    void clickAt(TMain& w, QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click is sent to the window handle, so the widget-local point is mapped into window
        // coordinates first.
        QTest::mouseClick(w.windowHandle(), button, {}, target->mapTo(&w, local));
    }

    // Runs one analysis of `address` from the main tab. The tick before lets the window enable its
    // controls. The wait for the tab bar to be enabled again is how the test sees that the
    // analysis ended. The tick after applies the state that the analysis left.
    void analyse(TMain& w, const char* address)
    {
        w.tmr1Timer();
        control<QLineEdit>("url")->setText(QString::fromLatin1(address));
        QTest::mouseClick(control<QPushButton>("scan"), Qt::LeftButton);
        // An ASSERT in a void helper only returns from the helper; the calling test goes on but is
        // already marked failed.
        ASSERT_TRUE(waitFor([&] { return control<QTabBar>("table")->isEnabled(); }));
        w.tmr1Timer();
    }

    // Analyses the comic, then presses join. The chapter list and the join button are asserted
    // first, so a failed analysis is reported with its address and not later as a missing
    // bookmark.
    void bookmark(TMain& w, const char* address)
    {
        analyse(w, address);
        ASSERT_GT(control<QListWidget>("lst")->count(), 0) << address;
        ASSERT_TRUE(control<QPushButton>("join")->isEnabled()) << address;
        QTest::mouseClick(control<QPushButton>("join"), Qt::LeftButton);
        w.tmr1Timer();
    }

    // Reads the bookmark file afresh on each call and keys it by address, so comparisons do not
    // depend on list order; for a duplicate address the last item wins.
    std::map<std::string, FavoriteItem> records() const
    {
        std::map<std::string, FavoriteItem> byAddress;
        for (const FavoriteItem& item : BookmarkStore(DataFolder()).FillFavorites())
            byAddress[item.address] = item;
        return byAddress;
    }

    // Writes straight into the bookmark file, bypassing the window, and converts the UTF-8 text to
    // GBK as the file stores it.
    void writeRecord(const char* address, const char* key, const char* utf8Value)
    {
        IniFile(BookmarkPath()).writeString(address, key, Gbk(utf8Value));
    }

    QTreeWidget* list() { return control<QTreeWidget>("fav_lv"); }

    // Collects one column of all top-level rows in display order. The tests read the title from
    // column 0, the address from column 5 and the update flag from column 6.
    QStringList column(int c)
    {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts << list()->topLevelItem(i)->text(c);
        return texts;
    }

    // Finds a row by the address in column 5. It returns nullptr when the address is not listed,
    // for example after a filter removed the row.
    QTreeWidgetItem* itemOf(const char* address)
    {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (list()->topLevelItem(i)->text(5) == QLatin1String(address))
                return list()->topLevelItem(i);
        }
        return nullptr;
    }

    // The point is in viewport coordinates, which is what clickAt expects when it is given the
    // list's viewport.
    QPoint centreOf(QTreeWidgetItem* item) { return list()->visualItemRect(item).center(); }

    // Clicks 10 pixels inside the start of the section, at half the header's height, so the click
    // lands on that section even when the columns are narrow.
    void clickHeader(TMain& w, int section)
    {
        QHeaderView* header = list()->header();
        clickAt(w, header->viewport(), QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    }

    // Every question passed to the confirmer, in order.
    QStringList questions;
    // The reply the confirmer gives. With false, a right-button removal asks but keeps the
    // bookmark.
    bool answer = false;
};

// Four bookmarks are checked from the favorites tab while one host is down and one comic has a new
// chapter. Only the reachable records may be refreshed, only the comic with the new chapter may be
// flagged, and the down host's record must stay exactly as it was.
TEST_F(FavoritesWindowTest, UpdateCheckMarksOnlyTheComicWithANewChapterAndSkipsASiteThatIsDown)
{
    TMain& w = openWired();
    for (const char* address : {Hero, Jianghu, Shanhai, Moon})
        bookmark(w, address);
    // Old visits and a state the analyses must rewrite, so that refreshes and visits show.
    for (const char* address : {Hero, Jianghu, Shanhai, Moon}) {
        writeRecord(address, "lasttime", "2000-01-01");
        writeRecord(address, "state", "?");
    }
    // Snapshot taken after the rewrite, so the down site's record can be compared field by field
    // after the check.
    const std::map<std::string, FavoriteItem> before = records();
    ASSERT_EQ(before.size(), 4u);
    // Shanhai's newest chapter at bookmark time. It must reappear in the tooltip after the check.
    ASSERT_EQ(before.at(Shanhai).lastname, Gbk("下卷"));

    // Resetting again makes the request counts below cover the check alone. Shanhai then gets one
    // extra chapter, and Jianghu's host goes down.
    sampleWeb().reset();
    sampleWeb().set("site5.1206.extra", "1");
    sampleWeb().set("down.book.manhua3.test", "1");
    control<QTabBar>("table")->setCurrentIndex(1);
    // Titles ascending, checked from the bottom: the site that is down is not the last one checked.
    ASSERT_EQ(column(5), (QStringList{Hero, Moon, Jianghu, Shanhai}));
    // Ticks the timer so the window catches up with the tab just selected before the check button
    // is clicked.
    w.tmr1Timer();
    clickAt(w, control("FlatSpeedBtn4"), QPoint(5, 5));
    // The panel hiding again marks the end of the whole check, including its final reload.
    ASSERT_TRUE(waitFor([&] { return !control("FlatPanel1")->isVisible(); }));

    // Two requests means one try and one retry. A third would mean a retry loop, and one would
    // mean no retry.
    EXPECT_EQ(sampleWeb().requests("book.manhua3.test"), 2) << "a failed analysis is tried once more";
    EXPECT_GT(sampleWeb().requests("www.comic6.test"), 0) << "the check goes on after the site that is down";
    const std::map<std::string, FavoriteItem> after = records();
    for (const char* address : {Hero, Shanhai, Moon}) {
        SCOPED_TRACE(address);
        EXPECT_NE(after.at(address).state, "?") << "title, state and update are refreshed";
        EXPECT_EQ(after.at(address).lasttime, "2000-01-01") << "no visit while the favorites tab shows";
        EXPECT_EQ(after.at(address).lastname, before.at(address).lastname);
        EXPECT_EQ(after.at(address).isupdate, address == Shanhai ? "1" : "0");
    }
    const FavoriteItem& down = after.at(Jianghu);
    const FavoriteItem& was = before.at(Jianghu);
    // Comparing tuples reports every field of the down site's record at once. Any difference means
    // the failed analysis still wrote to the file.
    EXPECT_EQ(std::tie(down.title, down.state, down.update, down.lasttime, down.lastname, down.isupdate),
              std::tie(was.title, was.state, was.update, was.lasttime, was.lastname, was.isupdate));

    // The marked comic comes first, in red bold, its tip naming the newest chapter seen before.
    ASSERT_EQ(column(5), (QStringList{Shanhai, Hero, Moon, Jianghu}));
    // Column 6 shows the same flag as the record's isupdate, and the list puts the flagged row
    // first.
    EXPECT_EQ(column(6), (QStringList{"1", "0", "0", "0"}));
    // Only the first four columns carry the red bold highlighting, so only those are checked on
    // each of the four rows.
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem* item = list()->topLevelItem(i);
        const bool marked = i == 0;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(item->font(c).bold(), marked) << i << "," << c;
            EXPECT_EQ(item->foreground(c).color() == QColor(255, 0, 0), marked) << i << "," << c;
        }
    }
    // The tooltip's lines are joined with CRLF. It names the chapter recorded before the check,
    // not the new one.
    EXPECT_EQ(list()->topLevelItem(0)->toolTip(0), QStringLiteral("上次最新: 下卷\r\nURL: ") + Shanhai);
    EXPECT_EQ(list()->topLevelItem(1)->toolTip(0), QStringLiteral("URL: ") + Hero);

    // A screenshot is saved only when the environment variable names a folder.
    if (const char* shots = std::getenv("INKREEL_SHOTS_DIR"))
        w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/favorites.png"));

    // The main tab is reset.
    EXPECT_EQ(control<QLineEdit>("url")->text(), QStringLiteral("http://"));
    EXPECT_EQ(control<QListWidget>("lst")->count(), 0);
    EXPECT_TRUE(control<QLabel>("title")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("info")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("update")->text().isEmpty());
    // The window's own state is cleared as well, not just the widgets showing it.
    EXPECT_TRUE(w.state().LastUrl.empty());
    EXPECT_TRUE(w.state().ChapterNames.empty());
    // 100 here, against 0 in the closing test, shows that the list was reloaded after the check
    // ended.
    EXPECT_EQ(control<QProgressBar>("fltg")->value(), 100);

    // A visit from the list clears the mark and ticks the chapter that is new since.
    w.tmr1Timer(); // the busy state of the last analysis leaves the tab disabled until the next tick
    // A double click, sent through the window handle, on the first row (the flagged Shanhai) opens
    // it on the main tab.
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, list()->viewport()->mapTo(&w, centreOf(list()->topLevelItem(0))));
    // The visit is over once the chapter list is filled again.
    ASSERT_TRUE(waitFor([&] { return control<QListWidget>("lst")->count() == 4; }));
    EXPECT_EQ(control<QTabBar>("table")->currentIndex(), 0);
    const FavoriteItem visited = records().at(Shanhai);
    EXPECT_EQ(visited.isupdate, "0");
    EXPECT_EQ(visited.lastname, Gbk("第4话 新"));
    // The visit from the list writes today's date, unlike the background check, which left
    // 2000-01-01.
    EXPECT_EQ(visited.lasttime, TodayText());
    auto* lst = control<QListWidget>("lst");
    // Only the top row, the chapter added since the last visit, is ticked.
    EXPECT_EQ(lst->item(0)->checkState(), Qt::Checked);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(lst->item(i)->checkState(), Qt::Unchecked) << i;
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join(QStringLiteral("; ")).toStdString();
}

// Header clicks and the filter box act only on the rows that are listed, while the bookmark file
// keeps all five entries.
TEST_F(FavoritesWindowTest, SortingAndFilteringWorkOnTheListShowing)
{
    // Puts the data folder under home, so the bookmark file written next is the one the window
    // reads.
    writeConf("[Main]\nsave_patch=" + home() + "/\n");
    // File order is not the default order, so the stable second sort shows.
    std::ofstream(home() + "/config/inkreel/inkreel.bookmark")
        << "[http://a.test/1]\ntitle=Zebra\nstate=连载中\nupdate=2023-12-31\nisupdate=1\n"
           "[http://a.test/2]\ntitle=apple\nstate=已完结\nupdate=2024-01-05\nisupdate=0\n"
           "[http://a.test/3]\ntitle=Cherry漫画\nstate=连载中\nupdate=2008-10-01\nisupdate=0\n"
           "[http://a.test/4]\ntitle=banana\nstate=未定义\nupdate=2024-05-01\nisupdate=1\n"
           "[http://a.test/5]\ntitle=漫画江湖\nstate=已完结\nupdate=0000-00-00\n";
    TMain& w = open();
    control<QTabBar>("table")->setCurrentIndex(1);
    // Flagged entries come first, and each group runs from the newest update date to the oldest.
    // The last entry has no isupdate and sorts with the unflagged ones.
    const QStringList defaultOrder{"banana", "Zebra", "apple", "Cherry漫画", "漫画江湖"};
    ASSERT_EQ(column(0), defaultOrder);

    // `section` is the header clicked, `column` the one read back, and `keys` the order expected
    // after that click.
    struct Click {
        int section;
        int column;
        QStringList keys;
    };
    // Each click flips one direction shared by all headers. This gives ascending, descending,
    // ascending on the title, and then descending on the update date.
    const Click clicks[] = {
        {1, 1, {"连载中", "连载中", "未定义", "已完结", "已完结"}}, // ascending first after a reload
        {1, 1, {"已完结", "已完结", "未定义", "连载中", "连载中"}},
        {0, 0, {"apple", "banana", "Cherry漫画", "Zebra", "漫画江湖"}}, // the flag is shared
        {2, 2, {"2024-05-01", "2024-01-05", "2023-12-31", "2008-10-01", "0000-00-00"}},
    };
    for (const Click& click : clicks) {
        clickHeader(w, click.section);
        EXPECT_EQ(column(click.column), click.keys) << "header " << click.section;
    }

    auto* edit = control<QLineEdit>("FlatEdit1");
    // Typed letters turn lower case; titles match without case.
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("CH"));
    // Return applies the filter, as the button does below.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(column(0), QStringList{"Cherry漫画"});
    EXPECT_EQ(edit->text(), QStringLiteral("ch"));

    // Clearing the box brings back the unfiltered list in its default order, not the last header
    // sort.
    edit->clear(); // an empty box reloads
    EXPECT_EQ(column(0), defaultOrder);

    // Each filter narrows the rows showing. The spaces around the text are trimmed before
    // matching. "ze" finds nothing because Zebra was already filtered out.
    const std::pair<QString, QStringList> narrowing[] = {
        {QStringLiteral(" 漫画 "), {"Cherry漫画", "漫画江湖"}},
        {QStringLiteral("江湖"), {"漫画江湖"}},
        {QStringLiteral("ze"), {}}, // a second filter never brings back what an earlier one removed
    };
    for (const auto& [text, titles] : narrowing) {
        edit->setText(text);
        // This button applies whatever text is in the box.
        QTest::mouseClick(control<QPushButton>("FlatSpeedBtn2"), Qt::LeftButton);
        EXPECT_EQ(column(0), titles) << text.toStdString();
        // The trimmed text is written back into the box.
        EXPECT_EQ(edit->text(), text.trimmed());
    }
    EXPECT_EQ(BookmarkStore(DataFolder()).FillFavorites().size(), 5u) << "filtering leaves the file alone";
}

// After every sort, filter and reload, the selected row must still be the same comic, must be
// current, and must be scrolled into view.
TEST_F(FavoritesWindowTest, SelectionStaysOnItsComicThroughSortsFiltersAndReloads)
{
    writeConf("[Main]\nsave_patch=" + home() + "/\n");
    // More comics than the list shows at once; comic 29 is updated last, comic 00 first.
    std::ofstream bookmarks(home() + "/config/inkreel/inkreel.bookmark");
    // Thirty entries with zero-padded numbers, so the titles sort like numbers. The update years
    // 2000 to 2029 make comic 29 the newest.
    for (int i = 0; i < 30; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        bookmarks << "[http://a.test/" << n << "]\ntitle=comic " << n << "\nupdate=20" << n << "-01-01\n";
    }
    bookmarks.close();
    TMain& w = open();
    control<QTabBar>("table")->setCurrentIndex(1);
    auto* edit = control<QLineEdit>("FlatEdit1");
    QTreeWidgetItem* last = itemOf("http://a.test/29");
    ASSERT_NE(last, nullptr);
    // Scrolls first, so the click lands on the row even if the default order put it out of view.
    list()->scrollToItem(last);
    clickAt(w, list()->viewport(), centreOf(last));

    auto filter = [&](const char* text) {
        edit->setText(QString::fromLatin1(text));
        QTest::mouseClick(control<QPushButton>("FlatSpeedBtn2"), Qt::LeftButton);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* selected; // address, or nullptr when nothing may be selected
    };
    // "2" keeps comic 29 because its title contains a 2. "comic 0" keeps only comics 00 to 09, so
    // nothing may stay selected.
    const Step steps[] = {
        {"title ascending", [&] { clickHeader(w, 0); }, "http://a.test/29"},
        {"title descending", [&] { clickHeader(w, 0); }, "http://a.test/29"},
        {"update ascending, to the bottom", [&] { clickHeader(w, 2); }, "http://a.test/29"},
        {"filter keeping it", [&] { filter("2"); }, "http://a.test/29"},
        {"reload", [&] { edit->clear(); }, "http://a.test/29"},
        {"filter dropping it", [&] { filter("comic 0"); }, nullptr},
    };
    for (const Step& step : steps) {
        step.act();
        const QList<QTreeWidgetItem*> selected = list()->selectedItems();
        if (!step.selected) {
            EXPECT_TRUE(selected.isEmpty()) << step.what;
            continue;
        }
        ASSERT_EQ(selected.size(), 1) << step.what;
        EXPECT_EQ(selected[0]->text(5), QLatin1String(step.selected)) << step.what;
        // The current item must follow the selection, so keyboard moves start from the same comic.
        EXPECT_EQ(list()->currentItem(), selected[0]) << step.what;
        const QRect row = list()->visualItemRect(selected[0]);
        // The row must lie wholly inside the viewport, which means the list scrolled to it after
        // reordering.
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < list()->viewport()->height()) << step.what << ": row at " << row.top();
    }
}

TEST_F(FavoritesWindowTest, RightButtonAsksOnlyForASelectedComic)
{
    writeConf("[Main]\nsave_patch=" + home() + "/\n");
    std::ofstream(home() + "/config/inkreel/inkreel.bookmark")
        << "[http://a.test/1]\ntitle=apple\n[http://a.test/2]\ntitle=banana\n";
    TMain& w = open();
    // Always says yes, so any question asked would also delete.
    w.setConfirmer([this](const QString& question) {
        questions.push_back(question);
        return true;
    });
    control<QTabBar>("table")->setCurrentIndex(1);
    // Tabbing into the list makes the first row current without selecting it.
    list()->setFocus(Qt::TabFocusReason);
    // Focus can arrive later, so the test waits up to two seconds.
    ASSERT_TRUE(waitFor([&] { return list()->hasFocus(); }, 2000));
    ASSERT_NE(list()->currentItem(), nullptr);
    ASSERT_TRUE(list()->selectedItems().isEmpty());
    // Five pixels above the viewport's bottom edge, below both rows, so no item is under the
    // cursor.
    const QPoint emptySpace(20, list()->viewport()->height() - 5);
    // The row is current but not selected, so the right button must neither ask nor delete.
    clickAt(w, list()->viewport(), emptySpace, Qt::RightButton);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(records().size(), 2u);

    clickAt(w, list()->viewport(), centreOf(itemOf("http://a.test/2")), Qt::RightButton);
    // The question names the comic's title.
    EXPECT_EQ(questions, QStringList{QStringLiteral("删除收藏《banana》？")});
    EXPECT_EQ(column(0), QStringList{"apple"});
    // Only banana's record is removed; apple's stays in the file.
    EXPECT_EQ(records().count("http://a.test/1"), 1u);
}

TEST_F(FavoritesWindowTest, JoinDelAndRemovalFromTheListFollowTheAnalysedComic)
{
    TMain& w = openWired();
    auto* join = control<QPushButton>("join");
    auto* del = control<QPushButton>("del");
    // The comic is not bookmarked yet, so join is on and del is off.
    analyse(w, Hero);
    ASSERT_TRUE(join->isEnabled());
    EXPECT_FALSE(del->isEnabled());

    QTest::mouseClick(join, Qt::LeftButton);
    // Each press is followed by a tick, which swaps which of join and del is enabled.
    w.tmr1Timer();
    EXPECT_TRUE(del->isEnabled());
    EXPECT_FALSE(join->isEnabled());
    ASSERT_EQ(records().count(Hero), 1u);
    // Joining records the newest chapter listed at that moment.
    EXPECT_EQ(records().at(Hero).lastname, Gbk("第12话"));

    QTest::mouseClick(del, Qt::LeftButton);
    w.tmr1Timer();
    EXPECT_TRUE(join->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    // del removes the bookmark at once, without going through the confirmer.
    EXPECT_TRUE(records().empty()) << "del asks nothing";

    // Two chapters appear after the visit: the analysis ticks exactly those.
    QTest::mouseClick(join, Qt::LeftButton);
    // Join is pressed again before the host gains two chapters, so the next analysis compares
    // against the twelve recorded.
    sampleWeb().set("site3.hero.extra", "2");
    analyse(w, Hero);
    auto* lst = control<QListWidget>("lst");
    // 12 chapters plus the 2 new ones, with the new ones at the top and ticked.
    ASSERT_EQ(lst->count(), 14);
    for (int i = 0; i < lst->count(); ++i)
        EXPECT_EQ(lst->item(i)->checkState(), i < 2 ? Qt::Checked : Qt::Unchecked) << i;
    // The newest chapter recorded moves on to the first new one.
    EXPECT_EQ(records().at(Hero).lastname, Gbk("第14话 新"));
    EXPECT_TRUE(del->isEnabled());

    control<QTabBar>("table")->setCurrentIndex(1);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    QTreeWidgetItem* item = list()->topLevelItem(0);
    // Five pixels above the viewport's bottom edge, below the single row.
    clickAt(w, list()->viewport(), QPoint(20, list()->viewport()->height() - 5), Qt::RightButton);
    EXPECT_TRUE(questions.isEmpty()) << "the right button without a selected item does nothing";

    // Saying no leaves the list, the file and the InFavorites state as they were.
    answer = false;
    clickAt(w, list()->viewport(), centreOf(item), Qt::RightButton);
    ASSERT_EQ(questions, QStringList{QStringLiteral("删除收藏《Hero Academy》？")});
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(w.state().InFavorites);

    answer = true;
    clickAt(w, list()->viewport(), centreOf(item), Qt::RightButton);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(records().empty());
    // Removing from the list also clears the main tab's InFavorites state.
    EXPECT_FALSE(w.state().InFavorites);
    control<QTabBar>("table")->setCurrentIndex(0);
    // Back on the main tab, a tick makes join and del reflect the removal.
    w.tmr1Timer();
    EXPECT_TRUE(join->isEnabled());
    EXPECT_FALSE(del->isEnabled());
}

// Closing the window during the update check must stop the check once the analysis under way ends.
// There must be no retry, no reset of the main tab, no final reload and no error report.
TEST_F(FavoritesWindowTest, ClosingDuringTheUpdateCheckEndsItAfterTheCurrentAnalysis)
{
    TMain& w = openWired();
    bookmark(w, Hero);
    bookmark(w, Moon);
    control<QTabBar>("table")->setCurrentIndex(1);
    // Moon sorts below Hero by title, so it is checked first.
    ASSERT_EQ(column(5), (QStringList{Hero, Moon}));
    sampleWeb().reset();
    // Moon, at the bottom, is checked first; its answer comes late enough to close the window meanwhile.
    sampleWeb().set("slow.www.comic6.test", "3000");
    // Polls every 10 ms for Moon's request to reach the server, then closes once.
    QTimer closer;
    closer.setInterval(10);
    // Closes once the request is at the server, so the close always lands inside that analysis.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (sampleWeb().requests("www.comic6.test") > 0) {
            closer.stop();
            w.close();
        }
    });
    closer.start();
    w.tmr1Timer();
    clickAt(w, control("FlatSpeedBtn4"), QPoint(5, 5));
    // CancelFlag set by the close, together with the tab bar enabled again, means the check has
    // stopped.
    ASSERT_TRUE(waitFor([&] { return w.state().CancelFlag && control<QTabBar>("table")->isEnabled(); }));

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(sampleWeb().requests("www.comic6.test"), 1) << "the analysis broken off is not tried again";
    // Hero was checked beside Moon; its outcome waits for Moon's and is never applied (below).
    EXPECT_EQ(control<QLineEdit>("url")->text(), QString::fromLatin1(Moon)) << "no reset of the main tab";
    EXPECT_EQ(control<QProgressBar>("fltg")->value(), 0) << "no final reload";
    for (const auto& [address, record] : records())
        EXPECT_EQ(record.isupdate, "0") << address;
    EXPECT_TRUE(reportedErrors().isEmpty()) << "no error report while closing";
    // The fixture destroys the window now; a check still running would crash there.
}

} // namespace
