// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls of the window: the drawn title bar, a label that reports clicks, a bounded number box.
#pragma once

#include <QLabel>
#include <QSpinBox>
#include <QWidget>

// The black title bar: white text while the window is active, silver otherwise.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// A label (or picture) that acts on the mouse: press, left release, double click.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void pressed();
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A number box that takes any typed number and brings one outside its range to the nearest
// bound when the typing ends; text that is no number at all gives back the previous value.
class BoundSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit BoundSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};
