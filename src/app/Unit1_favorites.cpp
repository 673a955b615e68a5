// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: the favorites tab, its list and the update check.
#include "Unit1.h"

#include "drivers/scandriver.h"
#include "controlfactory.h"
#include "favorites/favoritelist.h"
#include "favorites/parallelcheck.h"
#include "favorites/visit.h"
#include "platform/notifier.h"
#include "gbktext.h"
#include "text/gbk.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QTabBar>
#include <QLineEdit>
#include <QTreeWidget>

using namespace factory;

// Builds the hidden favorites panel: a filter row with its confirm and update-check buttons, and a
// list whose rows are selected whole, one at a time, and never edited in place.
void TMain::buildFavoritesTab()
{
    fav_panel = make<QWidget>(this, "fav_panel", 0, 92, 408, 246);

    label(fav_panel, QStringLiteral("名称过滤:"), 6, 6, 54, 19);
    FlatEdit1 = make<QLineEdit>(fav_panel, "FlatEdit1", 60, 6, 200, 19);
    FlatSpeedBtn2 = button(fav_panel, "FlatSpeedBtn2", QStringLiteral("确定"), 264, 6, 40, 19);
    FlatSpeedBtn4 = button(fav_panel, "FlatSpeedBtn4", QStringLiteral("检查更新"), 333, 6, 70, 19);

    fav_lv = make<QTreeWidget>(fav_panel, "fav_lv", 5, 30, 398, 211);
    fav_lv->setRootIsDecorated(false);
    fav_lv->setUniformRowHeights(true);
    fav_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    fav_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    fav_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fav_lv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fav_lv->setAllColumnsShowFocus(true);
    // The caption, then the six sub-items: state, update, lasttime, lastname, address, isupdate.
    fav_lv->setColumnCount(7);
    // The last three headers stay blank because those columns are hidden below and only carry
    // data.
    fav_lv->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("状态"), QStringLiteral("最后更新时间"),
                             QStringLiteral("上次访问时间"), QString(), QString(), QString()});
    QHeaderView* header = fav_lv->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    // Widths for the four visible columns only; together they take 385 of the list's 398 pixels,
    // and the horizontal scroll bar is off.
    const int widths[] = {150, 55, 90, 90};
    for (int c = 0; c < 4; ++c)
        fav_lv->setColumnWidth(c, widths[c]);
    // Centres the state header to match the centred state cells that showFavorites sets on each
    // row.
    header->model()->setHeaderData(1, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    // Columns 4 to 6 (lastname, address, isupdate) stay hidden but keep each row's full record,
    // which shownFavorites reads back and the address column uses as the row's key.
    for (int c = 4; c < 7; ++c)
        fav_lv->setColumnHidden(c, true);
    fav_lv->setStyleSheet(QStringLiteral("QTreeView { show-decoration-selected: 1; }"
                                         "QTreeView::item { border-right: 1px solid #e2e8ee;"
                                         " border-bottom: 1px solid #e2e8ee; height: 17px; }"));
    fav_panel->hide();
}

namespace {

// Column indexes in the same order as the headers and as the FavoriteItem fields that
// showFavorites writes and shownFavorites reads; Mark is column 6, the isupdate flag.
enum FavColumn { Title, State, Update, Lasttime, Lastname, Address, Mark };

// Lets CheckFavoritesInParallel drive the window: it selects the favorite being checked, moves the
// gauge and sends a desktop notice for new chapters. It lives on FlatSpeedBtn4Click's stack only
// for the length of one check.
class CheckProgress : public FavoritesView {
public:
    CheckProgress(QTreeWidget* list, QProgressBar* gauge) : m_list(list), m_gauge(gauge) {}
    void selectFavorite(int index) override
    {
        // topLevelItem gives null for an index outside the list, so such an index changes nothing.
        if (QTreeWidgetItem* item = m_list->topLevelItem(index)) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    }
    void setCheckProgress(int percent) override { m_gauge->setValue(percent); }
    void newChaptersFound(const std::string& title, int count) override
    {
        // The notice text is built in GBK, decoded to a QString and then passed on as UTF-8.
        notifier::Notify("Inkreel", INKREEL_APP_ID, gbkToQt(NewChaptersNotice(title, count)).toStdString());
    }

private:
    QTreeWidget* m_list;
    QProgressBar* m_gauge;
};

} // namespace

// With single selection there is at most one selected item; null when nothing is selected.
QTreeWidgetItem* TMain::selectedFavorite() const
{
    const QList<QTreeWidgetItem*> selected = fav_lv->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The list is rebuilt by every sort, filter and reload; the selected comic stays selected and
// in sight when it is still listed.
void TMain::showFavorites(const std::vector<FavoriteItem>& items)
{
    // The row is remembered by its address, because clear() below deletes every item and `was`
    // must not be used after it.
    const QTreeWidgetItem* was = selectedFavorite();
    const QString keep = was ? was->text(Address) : QString();
    fav_lv->clear();
    QTreeWidgetItem* kept = nullptr;
    for (const FavoriteItem& favorite : items) {
        auto* item = new QTreeWidgetItem(fav_lv);
        // Pointers in column order, so texts[c] lands in column c as the FavColumn values expect.
        const std::string* texts[] = {&favorite.title,    &favorite.state,   &favorite.update,  &favorite.lasttime,
                                      &favorite.lastname, &favorite.address, &favorite.isupdate};
        for (int c = 0; c < 7; ++c)
            item->setText(c, gbkToQt(*texts[c]));
        item->setTextAlignment(State, Qt::AlignCenter);
        const QString tip = gbkToQt(FavoriteTip(favorite));
        // Only the four visible columns get the tip.
        for (int c = 0; c < 4; ++c)
            item->setToolTip(c, tip);
        // An isupdate of exactly "1" marks new chapters: the visible cells turn bold and red; any
        // other value leaves the row plain.
        if (favorite.isupdate == "1") {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 4; ++c) {
                item->setFont(c, bold);
                item->setForeground(c, QColor(255, 0, 0));
            }
        }
        // If two rows share the kept address, the last one listed is selected.
        if (!keep.isEmpty() && item->text(Address) == keep)
            kept = item;
    }
    if (kept) {
        fav_lv->setCurrentItem(kept);
        fav_lv->scrollToItem(kept);
    }
}

// Reads the rows back as shown, so sorting or filtering works on the current list: a filtered list
// stays filtered when it is sorted.
std::vector<FavoriteItem> TMain::shownFavorites() const
{
    std::vector<FavoriteItem> items;
    for (int i = 0; i < fav_lv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = fav_lv->topLevelItem(i);
        items.push_back({qtToGbk(item->text(Title)), qtToGbk(item->text(State)), qtToGbk(item->text(Update)),
                         qtToGbk(item->text(Lasttime)), qtToGbk(item->text(Lastname)), qtToGbk(item->text(Address)),
                         qtToGbk(item->text(Mark))});
    }
    return items;
}

// Reloads from the bookmark store in default order and resets the sort state to column 6,
// descending, so the next header click sorts ascending.
void TMain::reloadFavorites()
{
    std::vector<FavoriteItem> items = m_bookmarks.FillFavorites();
    DefaultFavoriteOrder(items);
    m_FavSortAscending = false;
    m_FavSortColumn = 6;
    showFavorites(items);
}

// The direction flips on every click, whichever column is clicked: column 1 ascending, then a
// click on column 2, sorts column 2 descending.
void TMain::fav_lvColumnClick(int column)
{
    m_FavSortAscending = !m_FavSortAscending;
    m_FavSortColumn = column;
    std::vector<FavoriteItem> items = shownFavorites();
    SortFavorites(items, m_FavSortColumn, m_FavSortAscending);
    showFavorites(items);
}

void TMain::fav_lvDblClick()
{
    QTreeWidgetItem* item = selectedFavorite();
    if (!item)
        return;
    url->setText(item->text(Address));
    table->setCurrentIndex(0);
    // Paints the main tab at once, before scanClick starts its work.
    main_panel->repaint();
    scanClick();
}

// Deletes the selected favorite after a Yes/No question whose default answer is No.
void TMain::fav_lvMouseDown()
{
    // The current row is not always selected (after tabbing into the list): only a selected one counts.
    QTreeWidgetItem* item = selectedFavorite();
    if (!item)
        return;
    const QString question = QStringLiteral("删除收藏《") + item->text(Title) + QStringLiteral("》？");
    if (!m_confirm(question))
        return;
    const std::string address = qtToGbk(item->text(Address));
    m_bookmarks.RemoveBookmark(address);
    // Removing the comic that was scanned last also clears its in-favorites flag in the state.
    if (address == m_state.LastUrl)
        m_state.InFavorites = false;
    // Deleting the item takes the row out of the list with no reload, so the current order and
    // filter stay.
    delete item;
}

// Filters what is already shown, so filters narrow each other: "A" and then "AB" keeps only rows
// that pass both.
void TMain::FlatSpeedBtn2Click()
{
    const QString filter = FlatEdit1->text().trimmed();
    FlatEdit1->setText(filter);
    // The trimmed text is written back first; an empty filter does nothing here, and emptying the
    // box reloads the full list.
    if (filter.isEmpty())
        return;
    std::vector<FavoriteItem> items = shownFavorites();
    FilterFavorites(items, qtToGbk(filter));
    showFavorites(items);
}

// Emptying the filter box brings back the full list in its default order.
void TMain::FlatEdit1Change()
{
    if (FlatEdit1->text().isEmpty())
        reloadFavorites();
}

// Checks only the rows now shown, so a filtered list checks only its matches; an empty list does
// nothing.
void TMain::FlatSpeedBtn4Click()
{
    const std::vector<FavoriteItem> items = shownFavorites();
    if (items.empty())
        return;
    fav_lv->setFocus();
    showProgressPanel(true);
    fltg->setValue(0);
    CheckProgress progress(fav_lv, fltg);
    // Blocks until the check ends or stops; when the window is closing, the cancel flag returns at
    // once and leaves the controls as they are.
    const bool finished = CheckFavoritesInParallel(*this, progress, m_bookmarks, items);
    if (m_state.CancelFlag)
        return;
    // The filter is cleared so the reloaded, full list shows every mark the check made.
    FlatEdit1->clear();
    reloadFavorites();
    if (finished)
        fltg->setValue(100);
    showProgressPanel(false);

    // Empties the address box and the analysis, so no earlier scan stays on screen after the
    // check.
    url->setText(QStringLiteral("http://"));
    ClearAnalysis(*this);
    m_state.LastUrl.clear();
    // A stopped check keeps the marks it made; the rest wait for the next one.
    if (!finished)
        setStatus(Gbk("已停止"), StatusColour::Failure);
}
