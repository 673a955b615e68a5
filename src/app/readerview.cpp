// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the page without scaling, the placeholder, scrolling, panning and the wheel.
#include "readerview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(0x2b, 0x2b, 0x2b);
// A wheel notch reports 120 eighths of a degree.
constexpr int kNotch = 120;

} // namespace

ReaderView::ReaderView(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ReaderView::setPage(const DecodedPage* page, const PageTarget& target)
{
    if (!page) {
        m_state = State::Empty;
        m_image = {};
        return;
    }
    if (page->failed()) {
        m_state = State::Failed;
        m_image = {};
        return;
    }
    m_image = page->image;
    m_state = page->target == target ? State::Exact : State::StandIn;
    const QSize scaled = m_state == State::Exact ? m_image.size() : ScaledPageSize(page->original, target);
    // m_size is in logical pixels: a 1500 by 2000 image at a device pixel ratio of 1.5 gives 1000
    // by 1333.
    m_size = QSize(int(std::lround(scaled.width() / target.dpr)), int(std::lround(scaled.height() / target.dpr)));
}

void ReaderView::showPage(const DecodedPage* page, const PageTarget& target, const QString& name, Edge edge)
{
    m_name = name;
    setPage(page, target);
    // Wheel angle left over from the previous page does not count towards this one.
    m_wheelRest = 0;
    const QSize size = pageSize();
    // A page wider than the view starts at its middle; one taller at the end asked for.
    m_offset = QPoint(std::max(0, (size.width() - width()) / 2), edge == Edge::Top ? 0 : size.height());
    // Edge::Bottom asks for the full height. The clamp brings it down to the last view's worth, or
    // to 0 when the page fits.
    clampOffset();
    update();
}

void ReaderView::replacePage(const DecodedPage* page, const PageTarget& target)
{
    const QSize before = pageSize();
    // The place is kept as a fraction of the page: 300 down a 2000-high page becomes 450 down a
    // 3000-high one. With no page before, the page starts at its top left.
    const double across = before.width() > 0 ? double(m_offset.x()) / before.width() : 0;
    const double down = before.height() > 0 ? double(m_offset.y()) / before.height() : 0;
    setPage(page, target);
    const QSize after = pageSize();
    m_offset = QPoint(int(across * after.width()), int(down * after.height()));
    clampOffset();
    update();
}

void ReaderView::clearPage()
{
    m_state = State::Empty;
    m_image = {};
    m_name.clear();
    update();
}

QSize ReaderView::pageSize() const
{
    // Empty and Failed give an empty size, so pageRect is empty and the offset clamps to 0.
    return showsPage() ? m_size : QSize();
}

QRect ReaderView::pageRect() const
{
    const QSize size = pageSize();
    if (size.isEmpty())
        return {};
    // Each axis is handled on its own. A page longer than the view is shifted by the offset, and a
    // shorter one is centred: 600 wide in an 800 view starts at x 100.
    const int x = size.width() > width() ? -m_offset.x() : (width() - size.width()) / 2;
    const int y = size.height() > height() ? -m_offset.y() : (height() - size.height()) / 2;
    return {QPoint(x, y), size};
}

void ReaderView::clampOffset()
{
    const QSize size = pageSize();
    m_offset.setX(std::clamp(m_offset.x(), 0, std::max(0, size.width() - width())));
    m_offset.setY(std::clamp(m_offset.y(), 0, std::max(0, size.height() - height())));
}

bool ReaderView::scrollBy(int dx, int dy)
{
    const QPoint before = m_offset;
    m_offset += QPoint(dx, dy);
    clampOffset();
    // False means the page was already at that end, and read then turns the page instead.
    if (m_offset == before)
        return false;
    update();
    return true;
}

void ReaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect page = pageRect();
    // Only the margins are filled: the page itself is one copy of its pixels.
    for (const QRect& margin : QRegion(rect()).subtracted(QRegion(page)))
        painter.fillRect(margin, kBackground);
    if (m_state == State::Exact)
        painter.drawImage(page.topLeft(), m_image);
    else if (m_state == State::StandIn)
        painter.drawImage(QRectF(page), m_image);
    else if (m_state == State::Failed)
        drawPlaceholder(painter);
    painter.end();
    emit painted();
}

void ReaderView::drawPlaceholder(QPainter& painter)
{
    // The box is at most 420 by 260, keeps 20 pixels on each side in smaller views, and is
    // centred.
    const QSize box(std::min(width() - 40, 420), std::min(height() - 40, 260));
    const QRect frame(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    painter.fillRect(frame, QColor(0x3a, 0x3a, 0x3a));
    painter.setPen(QColor(0x88, 0x88, 0x88));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(frame.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                     tr("此页无法显示") + QLatin1Char('\n') + m_name);
}

void ReaderView::resizeEvent(QResizeEvent* event)
{
    // A new size changes how far the page overhangs, so the offset is pulled back into range.
    clampOffset();
    QWidget::resizeEvent(event);
}

void ReaderView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Touchpads scroll by pixels; their angle still counts towards a turn at the page's end.
    const int pixels = event->pixelDelta().y();
    if (pixels != 0 && scrollBy(0, -pixels)) {
        m_wheelRest = 0;
        return;
    }
    m_wheelRest += event->angleDelta().y();
    while (std::abs(m_wheelRest) >= kNotch) {
        // A negative angle, the wheel turned towards the user, reads forward. A rest of -240 makes
        // two rounds. Each round scrolls by a fifth of the view height, at least 60, unless pixel
        // deltas were already tried. The first round that cannot move emits turnRequested and
        // clears the rest.
        const int forward = m_wheelRest < 0 ? 1 : -1;
        m_wheelRest += forward * kNotch;
        if (pixels == 0 && scrollBy(0, forward * std::max(60, height() / 5)))
            continue;
        m_wheelRest = 0;
        emit turnRequested(forward);
        return;
    }
}

void ReaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
}

void ReaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    // The offset moves against the cursor, so the page follows the drag.
    scrollBy(m_dragFrom.x() - at.x(), m_dragFrom.y() - at.y());
    m_dragFrom = at;
}

void ReaderView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void ReaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
