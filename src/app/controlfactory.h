// SPDX-License-Identifier: GPL-3.0-or-later
// Creating a control with its name, place and size in one call, as the window's layout is given.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace factory {

// Works for any widget built from a parent pointer. The name is read as Latin-1, and the geometry
// is placed absolutely in the parent's coordinates, with no layout.
template <typename W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h)
{
    auto* b = make<QPushButton>(parent, name, x, y, w, h);
    b->setText(caption);
    // TabFocus: the button is reached with Tab but takes no focus from a click.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Unlike the other helpers, the label gets no object name.
inline QLabel* label(QWidget* parent, const QString& caption, int x, int y, int w, int h,
                     Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

inline QGroupBox* group(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h)
{
    auto* g = make<QGroupBox>(parent, name, x, y, w, h);
    g->setTitle(caption);
    return g;
}

} // namespace factory
