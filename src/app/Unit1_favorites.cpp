// TMain: the favorites tab's controls and list columns.
#include "Unit1.h"

#include "controlfactory.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

using namespace factory;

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
    fav_lv->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("状态"), QStringLiteral("最后更新时间"),
                             QStringLiteral("上次访问时间"), QString(), QString(), QString()});
    QHeaderView* header = fav_lv->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    const int widths[] = {150, 55, 90, 90};
    for (int c = 0; c < 4; ++c)
        fav_lv->setColumnWidth(c, widths[c]);
    header->model()->setHeaderData(1, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    for (int c = 4; c < 7; ++c)
        fav_lv->setColumnHidden(c, true);
    fav_lv->setStyleSheet(QStringLiteral("QTreeView { show-decoration-selected: 1; }"
                                         "QTreeView::item { border-right: 1px solid #e2e8ee;"
                                         " border-bottom: 1px solid #e2e8ee; height: 17px; }"));
    fav_panel->hide();
}
