// SPDX-License-Identifier: GPL-3.0-or-later
// TMain as the view of the analysis, link collection and list deliveries, and their commands.
#include "Unit1.h"

#include "drivers/scandriver.h"
#include "favorites/visit.h"
#include "delivery/listdelivery.h"
#include "flatwidgets.h"
#include "gbktext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

// The view texts are handed over as GBK, converted from the widgets' Qt strings.
std::string TMain::urlText() const
{
    return qtToGbk(url->text());
}

std::string TMain::infoText() const
{
    return qtToGbk(info->text());
}

std::string TMain::updateText() const
{
    return qtToGbk(updateBox->text());
}

// repaint paints at once, so the status shows even when the caller keeps the event loop busy
// before returning.
void TMain::setStatus(const std::string& text, StatusColour colour)
{
    setStatus(gbkToQt(text), colour);
    status->repaint();
}

void TMain::analysisBegins()
{
    // Stops a fold-back left pending by an earlier failure, so it cannot collapse this new
    // analysis within its 5 seconds.
    setFailTimer(false);
    showExpanded();
}

void TMain::analysisEnds(bool listed)
{
    // A failed analysis folds the window back to the address row after a while.
    setFailTimer(!listed);
}

void TMain::setFailTimer(bool running)
{
    if (running)
        tmr2->start();
    else
        tmr2->stop();
}

// The panel starts at y 92, so it becomes 338 - 92 = 246 px high here and 122 - 92 = 30 in
// showAddressRow.
void TMain::showExpanded()
{
    setClientHeight(ListHeight);
    main_panel->resize(main_panel->width(), ListHeight - main_panel->y());
}

void TMain::showAddressRow()
{
    setClientHeight(AddressRowHeight);
    main_panel->resize(main_panel->width(), AddressRowHeight - main_panel->y());
}

void TMain::clearChapterList()
{
    lst->clear();
}

void TMain::showChapters(const TextList& names)
{
    // Up to eight chapters fit without a scroll bar; more get one and a pixel more room.
    const bool scrolls = names.size() > 8;
    lst->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    lst->setGeometry(lst->x(), scrolls ? 32 : 33, lst->width(), scrolls ? 176 : 175);
    titlePanel->resize(titlePanel->width(), scrolls ? 19 : 20);
    // Items are appended; callers empty the list first through clearChapterList. Every chapter
    // starts unticked.
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(gbkToQt(name), lst);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (mainTabSelected())
        lst->setFocus();
    lst->setCurrentRow(0);
    lst->scrollToTop();
}

int TMain::chapterCount() const
{
    return lst->count();
}

// index must be a valid row; item() gives null outside 0..count-1, and that null would be
// dereferenced.
std::string TMain::chapterText(int index) const
{
    return qtToGbk(lst->item(index)->text());
}

bool TMain::isTicked(int index) const
{
    return lst->item(index)->checkState() == Qt::Checked;
}

void TMain::tickChapter(int index)
{
    lst->item(index)->setCheckState(Qt::Checked);
}

void TMain::showProgressPanel(bool shown)
{
    FlatPanel1->setVisible(shown);
    if (shown)
        FlatPanel1->raise();
}

void TMain::chapterFailed(const std::string& chapter, const std::string& reason)
{
    // The delivery's status that follows carries every chapter given up in its tool tip.
    if (!m_statusTip.isEmpty())
        m_statusTip += QLatin1Char('\n');
    // The chapter name arrives as GBK and the reason as UTF-8; two failures give "A: reason1\nB:
    // reason2".
    m_statusTip += gbkToQt(chapter) + QStringLiteral(": ") + QString::fromUtf8(reason);
}

bool TMain::setClipboardText(const std::string& utf8)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    clipboard->setText(QString::fromStdString(utf8));
    return true;
}

bool TMain::autoCheckAll() const
{
    return AutoCheckall->isChecked();
}

bool TMain::renameOn() const
{
    return renameset->isChecked();
}

// lstmode1 checked selects one list file per chapter; lstmode2 selects a single list.
bool TMain::separateLists() const
{
    return lstmode1->isChecked();
}

std::string TMain::saveFolder() const
{
    return qtToGbk(lstpatch->text());
}

std::string TMain::loginUser() const
{
    return qtToGbk(uid->text());
}

std::string TMain::loginPassword() const
{
    return qtToGbk(upwd->text());
}

void TMain::scanClick()
{
    AnalyseComic(*this, m_bookmarks);
}

void TMain::mklstClick()
{
    MakeListFiles(*this);
}

void TMain::copybtnClick()
{
    CopyLinksToClipboard(*this);
}

void TMain::joinClick()
{
    if (lst->count() == 0)
        return;
    // The bookmark is keyed by the last analysed address, and InFavorites records that this comic
    // is now in the favorites.
    m_bookmarks.AddBookmark(m_state.LastUrl, ShownAnalysis(*this), TodayText());
    m_state.InFavorites = true;
}

void TMain::delClick()
{
    if (lst->count() == 0)
        return;
    m_bookmarks.RemoveBookmark(m_state.LastUrl);
    m_state.InFavorites = false;
}
