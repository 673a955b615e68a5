// SPDX-License-Identifier: GPL-3.0-or-later
// The reader window: opening a chapter, the keys, the counter, full screen and the places kept.
#include "readerwindow.h"

#include "pagedecoder.h"
#include "reading/chapterneighbours.h"
#include "reading/chapterpages.h"
#include "reading/readingplaces.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

// The window icon lives in the program's resources, which the reader may open without the main window.
static void initArt()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a static function outside
    // the anonymous one.
    Q_INIT_RESOURCE(art);
}

namespace {

// An absolute path with symbolic links resolved, so a chapter keeps one place however it is named.
std::string AbsolutePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and the absolute path is then
    // used unresolved.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toStdString();
}

QString ChapterCaption(const ChapterPages& pages)
{
    const QString series = QString::fromStdString(pages.series()).trimmed();
    const QString title = QString::fromStdString(pages.title()).trimmed();
    if (!series.isEmpty() && !title.isEmpty())
        return series + QStringLiteral(" · ") + title;
    if (!series.isEmpty() || !title.isEmpty())
        return series + title;
    const QFileInfo file(QString::fromStdString(pages.path()));
    // With neither series nor title, the file name stands in. For an archive, completeBaseName
    // drops only the last suffix, so a.01.cbz gives a.01.
    return file.isDir() ? file.fileName() : file.completeBaseName();
}

} // namespace

ReaderWindow::ReaderWindow(const QString& path, QWidget* parent) : QWidget(parent, Qt::Window)
{
    initArt();
    setObjectName(QStringLiteral("ReaderWindow"));
    setFocusPolicy(Qt::StrongFocus);
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));
    setMinimumSize(240, 200);

    m_view = new ReaderView(this);
    m_view->setObjectName(QStringLiteral("readerView"));
    connect(m_view, &ReaderView::turnRequested, this, [this](int step) {
        goTo(m_page + step, step > 0 ? ReaderView::Edge::Top : ReaderView::Edge::Bottom);
    });
    connect(m_view, &ReaderView::doubleClicked, this, &ReaderWindow::toggleFullScreen);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("pageCounter"));
    m_counter->setAlignment(Qt::AlignCenter);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("readerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("readerHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->hide();
    for (QLabel* label : {m_counter, m_message, m_hint})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral(R"(
        #pageCounter, #readerHint { color: #eeeeee; background: rgba(0, 0, 0, 160); border-radius: 3px;
                                    padding: 3px 9px; font-size: 13px; }
        #readerMessage { color: #eeeeee; padding: 24px; font-size: 14px; }
    )"));

    m_placeTimer = new QTimer(this);
    m_placeTimer->setSingleShot(true);
    m_placeTimer->setInterval(kPlaceDelayMs);
    connect(m_placeTimer, &QTimer::timeout, this, &ReaderWindow::savePlace);
    m_hintTimer = new QTimer(this);
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(1800);
    connect(m_hintTimer, &QTimer::timeout, m_hint, &QWidget::hide);

    // The size is known before the window is shown, so the first page is decoded meanwhile.
    if (const QScreen* desk = screen()) {
        const QRect area = desk->availableGeometry();
        const int height = area.height() * 9 / 10;
        // The height is nine tenths of the available height. The width is four fifths of that
        // height, but at least 800 and at most nine tenths of the available width: a 1920 by 1080
        // area gives 800 by 972.
        resize(std::min(area.width() * 9 / 10, std::max(800, height * 4 / 5)), height);
        move(area.center() - rect().center());
    } else {
        resize(800, 900);
    }
    // The children are laid out before open, so the first target already has the view's real size.
    layoutChildren();
    open(path);
}

ReaderWindow::~ReaderWindow()
{
    // Writes a place still waiting on the timer.
    savePlace();
}

ReaderWindow* ReaderWindow::openWindow(const QString& path)
{
    auto* reader = new ReaderWindow(path);
    // The window has no parent, so deletion on close is what frees it.
    reader->setAttribute(Qt::WA_DeleteOnClose);
    reader->show();
    reader->raise();
    reader->activateWindow();
    return reader;
}

int ReaderWindow::pageCount() const
{
    return m_decoder ? int(m_decoder->pages().count()) : 0;
}

bool ReaderWindow::pageReady(int page) const
{
    return m_decoder && m_decoder->ready(page);
}

void ReaderWindow::open(const QString& path)
{
    // Writes the place of the chapter shown before m_path changes. On the first open m_places is
    // still null, so nothing is written.
    savePlace();
    m_decoder.reset();
    m_path = AbsolutePath(path);
    // The folder holding the chapter keys the reading direction, so every chapter beside it shares
    // one setting.
    m_comicFolder = QFileInfo(QString::fromStdString(m_path)).path().toStdString();
    m_places = std::make_unique<ReadingPlaces>(ReadingPlaces::DefaultFile());
    m_rightToLeft = m_places->rightToLeft(m_comicFolder);
    m_message->hide();
    m_page = 0;
    std::unique_ptr<ChapterPages> pages;
    try {
        pages = ChapterPages::Open(m_path);
    } catch (const std::exception& error) {
        // A damaged archive or an empty folder: said in the window, which stays usable for [ and ].
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Inkreel"));
        // m_decoder was reset above and stays null, so page turns do nothing, while openNeighbour
        // still works from m_path.
        m_view->clearPage();
        showMessage(tr("无法打开这一话") + QStringLiteral("\n\n") + QString::fromStdString(error.what()));
        updateCounter();
        return;
    }
    setWindowTitle(ChapterCaption(*pages) + QStringLiteral(" - Inkreel"));
    m_decoder = std::make_unique<PageDecoder>(std::move(pages));
    connect(m_decoder.get(), &PageDecoder::pageReady, this, &ReaderWindow::pageDecoded);
    // The last page read is clamped into the chapter, so a chapter that lost pages opens at its
    // last one.
    goTo(std::clamp(m_places->lastPage(m_path), 0, pageCount() - 1), ReaderView::Edge::Top);
    // Opening is no reading: the place is written once a page is turned.
    m_placeUnsaved = false;
    // goTo marked the place unsaved and started the timer; both are undone here.
    m_placeTimer->stop();
}

PageTarget ReaderWindow::target() const
{
    return {m_mode, m_view->size(), m_view->devicePixelRatioF()};
}

bool ReaderWindow::goTo(int page, ReaderView::Edge edge)
{
    // With a null decoder, from a chapter that failed to open, every page is rejected.
    if (!m_decoder || page < 0 || page >= pageCount())
        return false;
    m_page = page;
    // The edge is kept for pageDecoded, which shows the page once its decode arrives if the view
    // was empty.
    m_edge = edge;
    const PageTarget now = target();
    m_decoder->show(page, now);
    const DecodedPage* decoded = m_decoder->ready(page);
    m_view->showPage(decoded ? decoded : m_decoder->kept(page), now,
                     QString::fromStdString(m_decoder->pages().name(size_t(page))), edge);
    updateCounter();
    // The file is written once the turning stops, never inside a turn.
    m_placeUnsaved = true;
    // Each turn restarts the single-shot timer, so only the page shown kPlaceDelayMs after the
    // last turn is written.
    m_placeTimer->start();
    return true;
}

void ReaderWindow::turn(int step)
{
    // There is no hint without a decoder, since the window already says why the chapter did not
    // open.
    if (goTo(m_page + step, ReaderView::Edge::Top) || !m_decoder)
        return;
    showHint(step > 0 ? tr("已是最后一页，按 ] 打开下一话") : tr("已是第一页，按 [ 打开上一话"));
}

void ReaderWindow::read(int direction, int distance)
{
    if (m_view->scrollBy(0, direction * distance))
        return;
    // Going back lands at the Bottom edge, so reading upwards continues from the end of the
    // previous page.
    if (goTo(m_page + direction, direction > 0 ? ReaderView::Edge::Top : ReaderView::Edge::Bottom) || !m_decoder)
        return;
    showHint(direction > 0 ? tr("已是最后一页，按 ] 打开下一话") : tr("已是第一页，按 [ 打开上一话"));
}

void ReaderWindow::pageDecoded(int page)
{
    // Decodes of pages other than the one shown are ignored here.
    if (page != m_page)
        return;
    const DecodedPage* decoded = m_decoder->ready(page);
    // A stand-in of another size keeps its place; an empty view starts at the edge asked for.
    if (m_view->showsPage())
        m_view->replacePage(decoded, target());
    else
        m_view->showPage(decoded, target(), QString::fromStdString(m_decoder->pages().name(size_t(page))), m_edge);
}

void ReaderWindow::retarget()
{
    if (!m_decoder)
        return;
    const PageTarget now = target();
    // Called on each resize and mode change, so the current page is asked for again at the new
    // target.
    m_decoder->show(m_page, now);
    const DecodedPage* decoded = m_decoder->ready(m_page);
    m_view->replacePage(decoded ? decoded : m_decoder->kept(m_page), now);
}

void ReaderWindow::setMode(FitMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    retarget();
}

void ReaderWindow::toggleRightToLeft()
{
    m_rightToLeft = !m_rightToLeft;
    // Written at once for the whole folder, unlike the page place, which waits for the timer.
    m_places->setRightToLeft(m_comicFolder, m_rightToLeft);
    showHint(m_rightToLeft ? tr("从右向左阅读：← 下一页") : tr("从左向右阅读：→ 下一页"));
}

void ReaderWindow::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void ReaderWindow::openNeighbour(int step)
{
    const std::string next = NeighbourChapter(m_path, step);
    // An empty path means there is no chapter on that side.
    if (next.empty()) {
        showHint(step > 0 ? tr("没有下一话") : tr("没有上一话"));
        return;
    }
    open(QString::fromStdString(next));
}

void ReaderWindow::updateCounter()
{
    // A chapter without pages reads 0 / 0.
    m_counter->setText(QStringLiteral("%1 / %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
    m_counter->adjustSize();
    layoutChildren();
}

void ReaderWindow::showHint(const QString& text)
{
    m_hint->setText(text);
    m_hint->adjustSize();
    layoutChildren();
    m_hint->show();
    m_hint->raise();
    m_hintTimer->start();
}

void ReaderWindow::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->show();
    layoutChildren();
}

void ReaderWindow::savePlace()
{
    // Stopping the timer first keeps a write already done here from being repeated at timeout.
    m_placeTimer->stop();
    if (!m_placeUnsaved || !m_places)
        return;
    m_placeUnsaved = false;
    m_places->setLastPage(m_path, m_page);
}

void ReaderWindow::layoutChildren()
{
    // The view and the message cover the whole window. The counter sits 12 pixels from the right
    // and 10 from the bottom, and the hint is centred 48 pixels up.
    m_view->setGeometry(rect());
    m_counter->move(width() - m_counter->width() - 12, height() - m_counter->height() - 10);
    m_hint->move((width() - m_hint->width()) / 2, height() - m_hint->height() - 48);
    m_message->setGeometry(rect());
    m_counter->raise();
}

void ReaderWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The view is resized before retarget, since target reads the view's size and would otherwise
    // decode for the old one.
    layoutChildren();
    retarget();
}

void ReaderWindow::closeEvent(QCloseEvent* event)
{
    savePlace();
    event->accept();
}

void ReaderWindow::keyPressEvent(QKeyEvent* event)
{
    const int forward = m_rightToLeft ? -1 : 1;
    // Arrow steps are a tenth of the view, at least 40: 90 for a 900-high view.
    const int line = std::max(40, m_view->height() / 10);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    // Right-to-left reading swaps which arrow goes forward; Space and the page keys keep their
    // direction.
    case Qt::Key_Right: turn(forward); break;
    case Qt::Key_Left: turn(-forward); break;
    case Qt::Key_Space: read(shift ? -1 : 1, m_view->pageStep()); break;
    case Qt::Key_PageDown: read(1, m_view->pageStep()); break;
    case Qt::Key_PageUp: read(-1, m_view->pageStep()); break;
    case Qt::Key_Down: read(1, line); break;
    case Qt::Key_Up: read(-1, line); break;
    case Qt::Key_Home: goTo(0, ReaderView::Edge::Top); break;
    case Qt::Key_End: goTo(pageCount() - 1, ReaderView::Edge::Top); break;
    case Qt::Key_W: setMode(FitMode::Width); break;
    case Qt::Key_P: setMode(FitMode::Page); break;
    case Qt::Key_O: setMode(FitMode::Original); break;
    case Qt::Key_R: toggleRightToLeft(); break;
    case Qt::Key_F: toggleFullScreen(); break;
    case Qt::Key_Escape:
        if (isFullScreen())
            showNormal();
        break;
    case Qt::Key_BracketLeft: openNeighbour(-1); break;
    case Qt::Key_BracketRight: openNeighbour(1); break;
    // Other keys go to QWidget and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}
