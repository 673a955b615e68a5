// Small flat controls of the window: the drawn title bar and a label that reports clicks.
#include "flatwidgets.h"

#include <QMouseEvent>
#include <QPainter>

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {}

void TitleBar::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const bool active = window()->isActiveWindow();
    painter.setPen(active ? QColor(Qt::white) : QColor(192, 192, 192));
    painter.drawText(rect().adjusted(6, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    // Taken here, so a picture inside a clickable panel does not fire both.
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
