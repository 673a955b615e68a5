// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: the window's own behaviour: tabs and heights, enabling, folding, dragging, menu, links, tray.
#include "Unit1.h"

#include "analysis/hosts.h"
#include "drivers/linkcollection.h"
#include "sites/sites.h"
#include "flatwidgets.h"
#include "gbktext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QHeaderView>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

namespace {

// Typed letters show in lower case, as the address and filter boxes want them.
void keepLowerCase(QLineEdit* box)
{
    // Only user edits emit textEdited, so the setText below does not call this again. Text that is
    // already lower case returns early. The cursor is put back because setText moves it to the
    // end: typing "A" at position 3 of "abc" gives "abcA" with the cursor at 4, which becomes
    // "abca" with the cursor still at 4.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int cursor = box->cursorPosition();
        box->setText(lower);
        box->setCursorPosition(cursor);
    });
}

} // namespace

void TMain::connectHandlers()
{
    // Turns a member function pointer into a slot that calls the handler inside runCommand. The
    // outer lambda makes a new slot for each connect, and any arguments the signal carries are
    // dropped.
    auto command = [this](auto handler) { return [this, handler] { runCommand([this, handler] { (this->*handler)(); }); }; };

    // The new index is captured by value, because the slot runs later inside runCommand.
    connect(table, &QTabBar::currentChanged, this, [this](int index) { runCommand([this, index] { tableChange(index); }); });
    // Both timers call their handlers directly, not through runCommand.
    connect(tmr1, &QTimer::timeout, this, &TMain::tmr1Timer);
    connect(tmr2, &QTimer::timeout, this, &TMain::tmr2Timer);
    connect(scan, &QPushButton::clicked, this, command(&TMain::scanClick));
    connect(mklst, &QPushButton::clicked, this, command(&TMain::mklstClick));
    connect(copybtn, &QPushButton::clicked, this, command(&TMain::copybtnClick));
    connect(gotofg, &QPushButton::clicked, this, command(&TMain::gotofgClick));
    connect(gotoxl, &QPushButton::clicked, this, command(&TMain::gotoxlClick));
    connect(autodown, &QPushButton::clicked, this, command(&TMain::autodownClick));
    // Stop runs while another command waits inside its loop, so it is not one of the commands.
    connect(fltstop, &QPushButton::clicked, this, &TMain::stopClick);
    connect(downstop, &QPushButton::clicked, this, &TMain::stopClick);
    // Escape reaches stopClick while focus is anywhere in this window, like the two stop buttons.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TMain::stopClick);
    connect(join, &QPushButton::clicked, this, command(&TMain::joinClick));
    connect(del, &QPushButton::clicked, this, command(&TMain::delClick));
    connect(fav_lv, &QTreeWidget::itemDoubleClicked, this, command(&TMain::fav_lvDblClick));
    connect(fav_lv->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { runCommand([this, column] { fav_lvColumnClick(column); }); });
    // The tree emits customContextMenuRequested only under this policy. The position it carries is
    // dropped by the command wrapper.
    fav_lv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fav_lv, &QWidget::customContextMenuRequested, this, command(&TMain::fav_lvMouseDown));
    connect(FlatSpeedBtn2, &QPushButton::clicked, this, command(&TMain::FlatSpeedBtn2Click));
    // Return in the filter box does the same as FlatSpeedBtn2.
    connect(FlatEdit1, &QLineEdit::returnPressed, this, command(&TMain::FlatSpeedBtn2Click));
    connect(FlatEdit1, &QLineEdit::textChanged, this, command(&TMain::FlatEdit1Change));
    connect(FlatSpeedBtn4, &QPushButton::clicked, this, command(&TMain::FlatSpeedBtn4Click));
    connect(fltspdbtn1, &QPushButton::clicked, this, command(&TMain::fltspdbtn1Click));
    connect(FlatSpeedBtn1, &QPushButton::clicked, this, command(&TMain::FlatSpeedBtn1Click));
    connect(titlePanel, &ClickLabel::clicked, this, command(&TMain::titleClick));
    // The position comes in the list viewport's coordinates and is mapped to the screen, which
    // popupChapterMenu expects.
    connect(lst, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        runCommand([this, pos] { popupChapterMenu(lst->viewport()->mapToGlobal(pos)); });
    });
    connect(hideorshow, &ClickLabel::doubleClicked, this, command(&TMain::hideorshowDblClick));
    connect(Theclose, &ClickLabel::clicked, this, command(&TMain::ThecloseClick));
    connect(about, &ClickLabel::pressed, this, command(&TMain::aboutMouseDown));
    connect(img2, &ClickLabel::pressed, this, command(&TMain::aboutMouseDown));
    connect(lbl2, &ClickLabel::clicked, this, command(&TMain::lbl2MouseUp));
    connect(downread, &QPushButton::clicked, this, command(&TMain::downreadClick));
    // The close label hides downs directly, with no command around it.
    connect(downclose, &ClickLabel::clicked, downs, &QWidget::hide);
    connect(modlstpatch, &QPushButton::clicked, this, command(&TMain::modlstpatchClick));
    // toggled and textChanged also fire when the code sets the value, not only when the user
    // types.
    connect(Proxy_set, &QCheckBox::toggled, this, command(&TMain::Proxy_setClick));
    connect(uid, &QLineEdit::textChanged, this, command(&TMain::uidChange));
    connect(upwd, &QLineEdit::textChanged, this, command(&TMain::uidChange));
    keepLowerCase(url);
    keepLowerCase(FlatEdit1);
    // The filter sees url's key presses, so Enter can start a scan; see eventFilter.
    url->installEventFilter(this);

    // Every plain surface drags the window.
    for (QWidget* surface : std::initializer_list<QWidget*>{this, fltlbr1, hideorshow, fltpnl1, img1, main_panel, fav_panel,
                                                             set_panel, bx1, bx2, bx3, port_set, lst_set, other_set, downer,
                                                             login, Proxy, downs, FlatPanel1})
        surface->installEventFilter(this);
    // The labels inside img1 get the filter too, so a press on one of them starts a drag as well.
    for (QLabel* l : img1->findChildren<QLabel*>())
        l->installEventFilter(this);

    // trycn1 is only created here, and the other uses of it here test it before use.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The installed icon by its name, so the tray and its notifications show the menu entry's icon.
        trycn1 = new QSystemTrayIcon(QIcon::fromTheme(QStringLiteral(INKREEL_APP_ID), windowIcon()), this);
        trycn1->setObjectName(QStringLiteral("trycn1"));
        // Trigger is the plain click. Context acts only while the window is minimized to the tray.
        connect(trycn1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // A left click switches between tray and window; a right click only brings the window back.
            if (reason == QSystemTrayIcon::Trigger || (reason == QSystemTrayIcon::Context && m_TrayMinimized))
                runCommand([this] { trycn1LButtonUp(); });
        });
    }
}

// setFixedHeight sets the minimum and maximum to the same value, so each height change goes
// through here and the user cannot resize the height.
void TMain::setClientHeight(int height)
{
    setFixedHeight(height);
}

// Index 0 is the main panel, as tableChange shows.
bool TMain::mainTabSelected() const
{
    return table->currentIndex() == 0;
}

bool TMain::chapterListEmpty() const
{
    return lst->count() == 0;
}

// The tab bar's enabled state is the busy flag itself: tmr1Timer reads table->isEnabled() as idle.
void TMain::setBusy(bool busy)
{
    table->setEnabled(!busy);
}

// Each index shows one of the three panels; an index outside 0..2 hides all three and does nothing
// else. The main tab folds to the address row when no chapters are listed. The favourites tab
// clears its filter before reloading, so the whole list shows.
void TMain::tableChange(int index)
{
    main_panel->setVisible(index == 0);
    fav_panel->setVisible(index == 1);
    set_panel->setVisible(index == 2);
    if (index == 0) {
        if (chapterListEmpty())
            showAddressRow();
        else
            showExpanded();
        ApplySettings();
    } else if (index == 1) {
        FlatEdit1->clear();
        showExpanded();
        reloadFavorites();
    } else if (index == 2) {
        setClientHeight(SettingsHeight);
    }
}

// Polls the state and enables controls from it. For example, idle with chapters listed, LastUrl
// set and InFavorites true enables del and disables join. The three list buttons also need the
// current site's listDeliveries.
void TMain::tmr1Timer()
{
    const bool idle = table->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{url, scan, FlatSpeedBtn1, fltspdbtn1, updateBox, info, FlatSpeedBtn2,
                                                       FlatSpeedBtn4, FlatEdit1, fav_panel})
        w->setEnabled(idle);

    const bool comicShowing = idle && !chapterListEmpty() && !m_state.LastUrl.empty();
    del->setEnabled(comicShowing && m_state.InFavorites);
    join->setEnabled(comicShowing && !m_state.InFavorites);

    const bool anyTicked = AnyChapterTicked(*this);
    const bool listsAllowed = FindSite(m_state.SiteCode).listDeliveries;
    gotoxl->setEnabled(anyTicked && idle);
    autodown->setEnabled(anyTicked && idle);
    for (QPushButton* b : {mklst, gotofg, copybtn})
        b->setEnabled(anyTicked && idle && listsAllowed);
}

// Stops itself once another tab is chosen. While the main tab shows, it folds back to the address
// row whenever the chapter list is empty.
void TMain::tmr2Timer()
{
    if (!mainTabSelected()) {
        tmr2->stop();
        return;
    }
    if (chapterListEmpty())
        showAddressRow();
}

void TMain::titleClick()
{
    popupChapterMenu(QCursor::pos());
}

// Does nothing while the list is empty. itemAt gives null for a point outside the list, such as a
// click on the title, and then the current item is used. readChapter carries the chapter's path
// and is disabled when chapterOnDisk gives an empty one.
void TMain::popupChapterMenu(const QPoint& globalPos)
{
    if (chapterListEmpty())
        return;
    // The chapter under the mouse, else the current one (the menu opened from the title).
    QListWidgetItem* item = lst->itemAt(lst->viewport()->mapFromGlobal(globalPos));
    const QString path = chapterOnDisk(lst->row(item ? item : lst->currentItem()));
    readChapter->setData(path);
    readChapter->setEnabled(!path.isEmpty());
    pm->popup(globalPos);
}

void TMain::setChecks(bool on)
{
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // Repaints once after the whole batch of check changes.
    lst->viewport()->update();
}

void TMain::N1Click()
{
    setChecks(true);
}

void TMain::N2Click()
{
    setChecks(false);
}

// tmr2 is stopped first, so it cannot change the height after folding. A height above FoldedHeight
// is saved and folded. A height of exactly FoldedHeight gets the saved one back, for example 400
// then FoldedHeight then 400 again. A height below FoldedHeight does nothing.
void TMain::hideorshowDblClick()
{
    tmr2->stop();
    if (clientHeight() > FoldedHeight) {
        if (chapterListEmpty() && mainTabSelected())
            showAddressRow();
        m_savedHeight = clientHeight();
        setClientHeight(FoldedHeight);
    } else if (clientHeight() == FoldedHeight) {
        setClientHeight(m_savedHeight);
        if (!chapterListEmpty() && mainTabSelected())
            showExpanded();
    }
}

void TMain::ThecloseClick()
{
    close();
}

void TMain::openUrl(const QString& address)
{
    // When m_openUrl is set, it receives every address instead of the desktop's handler.
    if (m_openUrl) {
        m_openUrl(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

void TMain::FlatSpeedBtn1Click()
{
    openUrl(QString::fromLatin1(hosts::HelpPage));
}

void TMain::fltspdbtn1Click()
{
    openUrl(QString::fromLatin1(hosts::SearchPage));
}

void TMain::aboutMouseDown()
{
    openUrl(QString::fromLatin1(hosts::HomePage));
}

void TMain::lbl2MouseUp()
{
    // The folder text is joined to "down" with no separator added.
    openUrl(QUrl::fromLocalFile(lstpatch->text() + QStringLiteral("down")).toString());
}

void TMain::setTrayEnabled(bool on)
{
    if (trycn1)
        trycn1->setVisible(on);
}

void TMain::trycn1MinimizeApp()
{
    m_TrayMinimized = true;
}

void TMain::trycn1RestoreApp()
{
    m_TrayMinimized = false;
}

// Brings the window back and clears the flag. Otherwise it minimizes, and changeEvent then sets
// the flag and hides the window if the tray icon shows.
void TMain::trycn1LButtonUp()
{
    if (m_TrayMinimized) {
        showNormal();
        raise();
        activateWindow();
        trycn1RestoreApp();
        return;
    }
    showMinimized();
}

void TMain::changeEvent(QEvent* event)
{
    // Repaints fltlbr1 so it follows whether the window is active.
    if (event->type() == QEvent::ActivationChange)
        fltlbr1->update();
    // The hide waits for the next turn of the event loop, after the state change has finished.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trycn1 && trycn1->isVisible()) {
        trycn1MinimizeApp();
        // Hidden from the task bar while the tray icon stands for it.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
    QWidget::changeEvent(event);
}

void TMain::urlKeyDown()
{
    scan->click();
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter is consumed; other keys reach url as usual.
    if (watched == url && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand([this] { urlKeyDown(); });
            return true;
        }
        return false;
    }
    // Focus events go on to the boxes (false), so they still gain and lose focus normally.
    if ((watched == uid || watched == upwd) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool entering = event->type() == QEvent::FocusIn;
        runCommand([this, entering] { entering ? uidEnter() : uidExit(); });
        return false;
    }

    // Dragging by any plain surface: the window manager moves the window where it can,
    // otherwise the window follows the mouse itself.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    // The offset is taken from the frame's corner. For example, a press at (500,300) with the
    // frame at (400,250) gives (100,50), and the mouse at (520,310) then puts the frame at
    // (420,260).
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
    } else if (event->type() == QEvent::MouseMove && m_dragging && (mouse->buttons() & Qt::LeftButton) &&
               !isMaximized()) {
        // When the window manager takes over the move, it owns the drag until the release, so the
        // flag is cleared.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_dragging = false;
            return true;
        }
        move(mouse->globalPosition().toPoint() - m_dragOffset);
        return true;
    }
    return false;
}
