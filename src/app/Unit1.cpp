// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: building the frame, the main tab and the overlay panels, and the window's look.
#include "Unit1.h"

#include "controlfactory.h"
#include "delivery/aria2bridge.h"
#include "flatwidgets.h"
#include "platform/passwordkeeper.h"
#include "platform/secretstore.h"
#include "versioncheck.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

using namespace factory;

// Registers the compiled-in "art" resources so the ":/art/..." pixmaps and cursors below can load;
// the macro sits in a free function because Qt does not allow it inside a namespace.
static void initArt()
{
    Q_INIT_RESOURCE(art);
}

// The build steps run in this order because applyLook and assignCursors dereference controls from
// every tab and overlay, and connectHandlers needs all of them to exist; FormCreate runs once the
// window is built and wired.
TMain::TMain(QWidget* parent) : QWidget(parent)
{
    initArt();
    setObjectName(QStringLiteral("Main"));
    // With no native frame, the TitleBar built in buildFrame serves as the caption strip.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    // A plain QWidget subclass paints its style-sheet background only with this attribute, so the
    // "#Main" rule in applyLook depends on it.
    setAttribute(Qt::WA_StyledBackground);
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));

    buildFrame();
    buildMainTab();
    buildFavoritesTab();
    buildSettingsTab();
    buildOverlays();
    applyLook();
    connectHandlers();
    FormCreate();
    // screen() can be null; otherwise the window's centre goes to the available area's centre,
    // e.g. available 1920x1040 has centre (959,519), so a 408x122 window moves to (755,458).
    if (QScreen* desk = screen())
        move(desk->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The shutdown steps run whenever the window object is destroyed.
TMain::~TMain()
{
    FormClose();
}

QString TMain::applicationTitle()
{
    return QStringLiteral("Inkreel v6.4.1");
}

QString TMain::creditLine()
{
    return QStringLiteral("Inkreel 漫画下载工具  inkreel-home.test");
}

// The frame is stacked top to bottom: title bar 0 to 17 and banner 17 to 75 (FoldedHeight), then
// tab bar from 76 and the main panel from 92.
void TMain::buildFrame()
{
    // The user cannot resize the window; the height changes only in code, starting at the address
    // row (92 + 30 = 122).
    setFixedSize(408, AddressRowHeight);

    fltlbr1 = make<TitleBar>(this, "fltlbr1", 0, 0, 408, 17);
    // Covers the title bar up to the close box at x 393, and is transparent so the title bar shows
    // through it.
    hideorshow = make<ClickLabel>(fltlbr1, "hideorshow", 0, 0, 392, 17);
    hideorshow->setAttribute(Qt::WA_TranslucentBackground);
    Theclose = make<ClickLabel>(fltlbr1, "Theclose", 393, 1, 14, 14);
    Theclose->setPixmap(QPixmap(QStringLiteral(":/art/close.png")));
    Theclose->setCursor(Qt::PointingHandCursor);

    fltpnl1 = make<QWidget>(this, "fltpnl1", 0, 17, 408, 58);
    img1 = make<QLabel>(fltpnl1, "img1", 0, 0, 408, 58);
    img1->setPixmap(QPixmap(QStringLiteral(":/art/banner.png")));
    auto* name = make<QLabel>(img1, "bannerName", 62, 3, 200, 28);
    name->setText(QStringLiteral("Inkreel"));
    auto* motto = make<QLabel>(img1, "bannerMotto", 64, 29, 200, 14);
    motto->setText(QStringLiteral("漫画下载 · 离线阅读"));

    table = make<QTabBar>(this, "table", 0, 76, 408, 16);
    table->setDrawBase(false);
    table->setExpanding(false);
    table->addTab(QStringLiteral("主界面"));
    table->addTab(QStringLiteral("收藏"));
    table->addTab(QStringLiteral("设置"));

    // Shares the tab bar's row. The tabs are styled 46 px wide with 3 px gaps, so the three end
    // near x 147, left of this label at 153.
    about = make<ClickLabel>(this, "about", 153, 76, 255, 17);
    about->setText(creditLine());
    about->setAlignment(Qt::AlignCenter);
    // Lies over the whole credit label at its origin, so its picture hides the credit text
    // wherever the picture is opaque.
    img2 = make<ClickLabel>(about, "img2", 0, 0, 255, 17);
    img2->setPixmap(QPixmap(QStringLiteral(":/art/about.png")));

    // Neither timer is started here; tmr2's 5000 ms is the delay before setFailTimer's fold-back
    // after a failed analysis.
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(100);
    tmr2 = new QTimer(this);
    tmr2->setObjectName(QStringLiteral("tmr2"));
    tmr2->setInterval(5000);
}

void TMain::buildMainTab()
{
    // At 30 px high only the address row shows; the group boxes below y 30 stay clipped until
    // showExpanded makes the panel 246 px high.
    main_panel = make<QWidget>(this, "main_panel", 0, 92, 408, 30);

    label(main_panel, QStringLiteral("URL:"), 6, 6, 30, 19);
    url = make<QLineEdit>(main_panel, "url", 36, 6, 264, 19);
    url->setText(QStringLiteral("http://"));
    scan = button(main_panel, "scan", QStringLiteral("分析"), 304, 6, 31, 19);
    fltspdbtn1 = button(main_panel, "fltspdbtn1", QStringLiteral("搜索"), 338, 6, 31, 19);
    FlatSpeedBtn1 = button(main_panel, "FlatSpeedBtn1", QStringLiteral("帮助"), 372, 6, 31, 19);

    bx1 = group(main_panel, "bx1", QStringLiteral("目录列表"), 5, 30, 220, 212);
    titlePanel = make<ClickLabel>(bx1, "title", 5, 14, 210, 20);
    titlePanel->setAlignment(Qt::AlignCenter);
    titlePanel->setToolTip(QStringLiteral("点击标记或取消全部章节"));
    // showChapters moves this list to y 32 with height 176 when it needs a scroll bar.
    lst = make<QListWidget>(bx1, "lst", 5, 33, 210, 175);

    // The chapter list's menu: on a right click in the list or a click on the title, and its
    // shortcuts while the list has the focus.
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction* n1 = pm->addAction(QStringLiteral("标记全部"));
    n1->setObjectName(QStringLiteral("N1"));
    n1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Always shown checked: using it must not take the check mark off.
    n1->setCheckable(true);
    n1->setChecked(true);
    // setChecked(true) here emits toggled(true) again, which the lambda ignores, so the re-check
    // cannot loop.
    connect(n1, &QAction::toggled, n1, [n1](bool on) {
        if (!on)
            n1->setChecked(true);
    });
    QAction* n2 = pm->addAction(QStringLiteral("取消全部"));
    n2->setObjectName(QStringLiteral("N2"));
    n2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The shortcuts fire only while a widget holding the action has the focus, so Ctrl+A and
    // Ctrl+Z in other fields, such as the address, keep their usual meaning.
    for (QAction* item : {n1, n2})
        item->setShortcutContext(Qt::WidgetShortcut);
    // Enabled for the chapter the menu opens on when that chapter is on disk.
    readChapter = pm->addAction(QStringLiteral("阅读本话"));
    readChapter->setObjectName(QStringLiteral("readChapter"));
    // Only the two marking actions are added to the list, so "阅读本话" has no shortcut route through
    // it.
    lst->addActions({n1, n2});
    // A right click then only emits customContextMenuRequested; the menu opens only where that
    // signal is connected.
    lst->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each menu command goes through runCommand, so an exception it throws becomes an error report
    // and the busy state ends.
    connect(n1, &QAction::triggered, this, [this] { runCommand([this] { N1Click(); }); });
    connect(n2, &QAction::triggered, this, [this] { runCommand([this] { N2Click(); }); });
    connect(readChapter, &QAction::triggered, this, [this] { runCommand([this] { readChapterClick(); }); });

    bx2 = group(main_panel, "bx2", QStringLiteral("下载方式"), 228, 30, 175, 103);
    mklst = button(bx2, "mklst", QStringLiteral("生成.LST文件"), 6, 18, 80, 25);
    copybtn = button(bx2, "copybtn", QStringLiteral("复制到剪贴板"), 90, 18, 80, 25);
    gotofg = button(bx2, "gotofg", QStringLiteral("调用快车下载"), 6, 46, 80, 25);
    gotoxl = button(bx2, "gotoxl", QStringLiteral("调用迅雷下载"), 90, 46, 80, 25);
    autodown = button(bx2, "autodown", QStringLiteral("使用程序自动下载"), 32, 74, 110, 25);
    // All five start disabled, since the chapter list starts empty.
    for (QPushButton* b : {mklst, copybtn, gotofg, gotoxl, autodown})
        b->setEnabled(false);

    bx3 = group(main_panel, "bx3", QStringLiteral("其他信息"), 228, 136, 175, 86);
    label(bx3, QStringLiteral("更新时间:"), 5, 15, 56, 19);
    updateBox = make<QLineEdit>(bx3, "update", 61, 15, 110, 19);
    label(bx3, QStringLiteral("连载状态:"), 5, 36, 56, 19);
    info = make<QLineEdit>(bx3, "info", 61, 36, 110, 19);
    // The grey property is set before applyLook installs the style sheet, so the
    // QLineEdit[grey="true"] rule applies without a repolish; changing it later would need one.
    for (QLineEdit* e : {updateBox, info}) {
        e->setReadOnly(true);
        e->setProperty("grey", true);
    }
    join = button(bx3, "join", QStringLiteral("加入到收藏"), 5, 57, 80, 25);
    del = button(bx3, "del", QStringLiteral("从收藏移除"), 90, 57, 80, 25);
    join->setEnabled(false);
    del->setEnabled(false);

    status = make<QLabel>(main_panel, "status", 228, 224, 175, 18);
    status->setAlignment(Qt::AlignCenter);
    setStatus(QStringLiteral("初始化完成"), StatusColour::Success);
}

// The overlays are created after the tabs, so as later siblings they stack above them; both start
// hidden.
void TMain::buildOverlays()
{
    FlatPanel1 = make<QWidget>(this, "FlatPanel1", 112, 200, 184, 24);
    FlatPanel1->setAttribute(Qt::WA_StyledBackground);
    fltg = make<QProgressBar>(FlatPanel1, "fltg", 3, 3, 136, 18);
    fltg->setRange(0, 100);
    fltg->setValue(0);
    fltg->setTextVisible(true);
    fltstop = make<QPushButton>(FlatPanel1, "fltstop", 142, 2, 39, 20);
    fltstop->setText(QStringLiteral("停止"));
    FlatPanel1->hide();

    // Sits at y 76 and 25 px high, so when shown it covers the tab bar and the credit label.
    downs = make<QWidget>(this, "downs", 0, 76, 408, 25);
    downs->setAttribute(Qt::WA_StyledBackground);
    lbl2 = make<ClickLabel>(downs, "lbl2", 6, 3, 138, 19);
    lbl2->setToolTip(QStringLiteral("点击打开下载文件夹"));
    lbl1 = make<QLabel>(downs, "lbl1", 146, 3, 214, 19);
    lbl1->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    downstop = make<QPushButton>(downs, "downstop", 364, 2, 39, 21);
    downstop->setText(QStringLiteral("停止"));
    downread = make<QPushButton>(downs, "downread", 176, 1, 46, 15);
    downread->setText(QStringLiteral("阅读"));
    downread->setToolTip(QStringLiteral("阅读下载的第一话"));
    downclose = make<ClickLabel>(downs, "downclose", 234, 0, 16, 16);
    downclose->setText(QStringLiteral("×"));
    downclose->setAlignment(Qt::AlignCenter);
    downclose->setToolTip(QStringLiteral("关闭"));
    downclose->setCursor(Qt::PointingHandCursor);
    downs->hide();
}

// The second and third arguments are each cursor's hotspot in pixmap pixels. The lists reach into
// the settings tab and the overlays, so this must run after every build step.
void TMain::assignCursors()
{
    const QCursor link(QPixmap(QStringLiteral(":/art/LINK")), 9, 1);
    const QCursor precision(QPixmap(QStringLiteral(":/art/PRECISION")), 15, 15);
    const QCursor text(QPixmap(QStringLiteral(":/art/TEXT")), 15, 15);
    // The element type is spelled out because the braces mix pointer types (ClickLabel*, QTabBar*,
    // QPushButton* ...) that would not deduce to one list type.
    for (QWidget* w : std::initializer_list<QWidget*>{about, img2, lbl2})
        w->setCursor(link);
    for (QWidget* w : std::initializer_list<QWidget*>{table, scan, mklst, copybtn, gotofg, gotoxl, autodown, join, del,
                                                       modlstpatch, AutoCheckall, renameset, cncset, ctcset, lstmode1,
                                                       lstmode2, Proxy_set, Skipdown, aria2_test, savefolder, savecbz})
        w->setCursor(precision);
    for (QWidget* w : std::initializer_list<QWidget*>{url, uid, upwd, ErrorMax, downjobs, Proxy_server, Proxy_port, aria2_rpc,
                                                       aria2_secret})
        w->setCursor(text);
}

void TMain::applyLook()
{
    // The sans-serif style hint picks a fallback where the named family is not installed; 11 px
    // fixes the text size regardless of screen DPI.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    QFont nameFont = font;
    nameFont.setPixelSize(24);
    nameFont.setBold(true);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    // findChild finds the banner label created in buildFrame, so buildFrame must run first; a null
    // result would be dereferenced.
    findChild<QLabel*>(QStringLiteral("bannerName"))->setFont(nameFont);

    // Set on the window, the sheet reaches every child; the "#name" selectors match the object
    // names given through make(), e.g. "#title" is titlePanel.
    setStyleSheet(QStringLiteral(R"(
        #Main { background: white; }
        #bannerName { color: white; background: transparent; }
        #bannerMotto { color: #a6caf0; background: transparent; }
        #hideorshow { background: transparent; }
        QTabBar::tab { height: 16px; width: 46px; padding: 0; margin-right: 3px;
                       color: #3a4a5a; background: #eef2f6; border: 1px solid #c5d2de; border-bottom: none; }
        QTabBar::tab:selected { color: #1f6fa8; background: white; border-top: 2px solid #2288cc; }
        QTabBar::tab:hover:!selected { background: #e2ebf4; }
        QTabBar::tab:disabled { color: #a0a8b0; }
        #about { color: #5a6e82; background: white; }
        QGroupBox { border: 1px solid #c5d2de; margin-top: 6px; padding: 0; }
        QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 3px;
                           color: #1f6fa8; }
        QPushButton { color: #1c2a38; background: #f3f6f9; border: 1px solid #9fb3c6; padding: 0; }
        QPushButton:hover { background: #e3eef9; border-color: #2288cc; }
        QPushButton:pressed { background: #cfe2f3; }
        QPushButton:disabled { color: #a8b2bc; background: #f7f8fa; border-color: #d6dde4; }
        QLineEdit, QSpinBox { border: 1px solid #9fb3c6; padding: 0 2px; background: white;
                              selection-background-color: #2288cc; }
        QLineEdit:focus, QSpinBox:focus { border-color: #2288cc; }
        QLineEdit:disabled, QSpinBox:disabled { color: #a8b2bc; background: #f4f6f8; border-color: #d6dde4; }
        QLineEdit[grey="true"] { color: #808080; }
        QLineEdit[faint="true"] { color: silver; }
        #title { color: #1c2a38; background: #eef4fa; border: 1px solid #c5d2de; font-weight: bold; }
        QListWidget, QTreeWidget { border: 1px solid #9fb3c6; }
        QListWidget::item { height: 16px; }
        QHeaderView::section { background: #eef2f6; border: none; border-right: 1px solid #c5d2de;
                               border-bottom: 1px solid #c5d2de; padding: 0 3px; height: 17px; }
        #FlatPanel1 { background: white; border: 1px solid #2288cc; }
        QProgressBar { border: 1px solid #9fb3c6; background: #f3f6f9; text-align: center; }
        QProgressBar::chunk { background: #2288cc; }
        #downs { background: #eef4fa; border-bottom: 1px solid #c5d2de; }
        #lbl2 { color: #1f6fa8; text-decoration: underline; }
        #downclose { color: #5a6e82; font-size: 14px; }
        #downclose:hover { color: #1f6fa8; }
    )"));
    assignCursors();
}
