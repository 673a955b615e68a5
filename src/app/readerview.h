// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's page surface: draws the decoded page as it is, scrolls and pans a page larger
// than the view, and turns wheel notches at a page's end into page turns.
#pragma once

#include "pagepicture.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

class ReaderView : public QWidget {
    Q_OBJECT

public:
    explicit ReaderView(QWidget* parent = nullptr);

    // Which end of a page taller than the view shows first.
    enum class Edge { Top, Bottom };

    // Shows a page: drawn at once when it was decoded for `target`, scaled from an older
    // decoding meanwhile, as a placeholder naming `name` when it failed, or nothing while `page`
    // is null (it is being decoded).
    void showPage(const DecodedPage* page, const PageTarget& target, const QString& name, Edge edge);
    // A new decoding of the page shown (the view or the mode changed): keeps the place read.
    void replacePage(const DecodedPage* page, const PageTarget& target);
    // Nothing: the view stays empty (a chapter that could not be opened).
    void clearPage();

    // Scrolls by logical pixels within a page larger than the view; false when it could not move.
    bool scrollBy(int dx, int dy);
    // How far a Space or Page Down scrolls: most of the view, so a line stays for orientation.
    int pageStep() const { return height() * 9 / 10; }
    // The page's place in the view, in logical pixels (empty when there is none).
    QRect pageRect() const;
    bool showsPlaceholder() const { return m_state == State::Failed; }
    bool showsPage() const { return m_state == State::Exact || m_state == State::StandIn; }

signals:
    // The paint that drew the current state has ended.
    void painted();
    void doubleClicked();
    // A wheel notch past the page's end: +1 forward, -1 back.
    void turnRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class State { Empty, Exact, StandIn, Failed };

    void setPage(const DecodedPage* page, const PageTarget& target);
    QSize pageSize() const;
    void clampOffset();
    void drawPlaceholder(QPainter& painter);

    State m_state = State::Empty;
    QImage m_image;
    QSize m_size;        // the page's logical size in the view
    QString m_name;
    QPoint m_offset;     // the view's top-left within a page larger than it
    int m_wheelRest = 0; // wheel angle not yet spent, in eighths of a degree
    QPoint m_dragFrom;
    bool m_dragging = false;
};
