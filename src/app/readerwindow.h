// SPDX-License-Identifier: GPL-3.0-or-later
// The reader: one chapter, one page at a time, turned by keys and wheel, with the page counter,
// the place last read and the reading direction kept.
#pragma once

#include "pagefit.h"
#include "readerview.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QTimer;
class PageDecoder;
class ReadingPlaces;

class ReaderWindow : public QWidget {
    Q_OBJECT

public:
    // Opens the chapter at `path` (a folder of pictures or a .cbz) at the page last read there.
    // A chapter that cannot be opened says why inside the window; nothing is thrown.
    explicit ReaderWindow(const QString& path, QWidget* parent = nullptr);
    // Writes the place read when it has not been written yet.
    ~ReaderWindow() override;

    // A reader window of its own on `path`, shown, and deleted once closed.
    static ReaderWindow* openWindow(const QString& path);

    // Opens another chapter in this window; the place in the one shown is written first.
    void open(const QString& path);

    // The chapter's absolute path (symbolic links resolved).
    QString chapterPath() const { return QString::fromStdString(m_path); }
    int page() const { return m_page; }
    int pageCount() const;
    bool rightToLeft() const { return m_rightToLeft; }
    ReaderView* view() const { return m_view; }
    // True when page `page` is decoded for the view as it is now.
    bool pageReady(int page) const;

    // How long after the last turn the place read is written.
    static constexpr int kPlaceDelayMs = 1500;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutChildren();
    PageTarget target() const;
    // Shows page `page`; false when there is no such page.
    bool goTo(int page, ReaderView::Edge edge);
    void turn(int step);
    // Space, Page Down and the like: scrolls a page taller than the view first, then turns.
    void read(int direction, int distance);
    void pageDecoded(int page);
    void retarget();
    void setMode(FitMode mode);
    void toggleRightToLeft();
    void toggleFullScreen();
    void openNeighbour(int step);
    void updateCounter();
    void showHint(const QString& text);
    void showMessage(const QString& text);
    void savePlace();

    std::string m_path;
    std::string m_comicFolder;
    std::unique_ptr<PageDecoder> m_decoder;
    std::unique_ptr<ReadingPlaces> m_places;
    int m_page = 0;
    ReaderView::Edge m_edge = ReaderView::Edge::Top;
    FitMode m_mode = FitMode::Page;
    bool m_rightToLeft = false;
    bool m_placeUnsaved = false;

    ReaderView* m_view = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_hint = nullptr;
    QTimer* m_placeTimer = nullptr;
    QTimer* m_hintTimer = nullptr;
};
