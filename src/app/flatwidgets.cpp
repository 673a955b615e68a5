// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls of the window: the drawn title bar, a label that reports clicks, a bounded number box.
#include "flatwidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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

namespace {

bool isPlainNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

BoundSpinBox::BoundSpinBox(QWidget* parent) : QSpinBox(parent) {}

QValidator::State BoundSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    // A plain number beyond the bounds stays typed until fixup brings it in.
    if (state == QValidator::Invalid && isPlainNumber(text.trimmed()))
        return QValidator::Intermediate;
    return state;
}

void BoundSpinBox::fixup(QString& text) const
{
    const QString digits = text.trimmed();
    if (!isPlainNumber(digits))
        return;
    bool fits = false;
    const int number = digits.toInt(&fits);
    // A number too long for an int is far above any maximum.
    text = textFromValue(fits ? std::clamp(number, minimum(), maximum()) : maximum());
}
