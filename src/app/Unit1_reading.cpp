// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: reading what the downloader stored, from the download strip and the chapter menu.
#include "Unit1.h"

#include "delivery/chapterondisk.h"
#include "delivery/downloadlayout.h"
#include "flatwidgets.h"
#include "gbktext.h"
#include "readerwindow.h"
#include "text/trim.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Copies the save folder, title and each collected chapter's name, place and folder when a
// download starts, so its files can still be found after the user scans another comic.
void TMain::rememberRunChapters()
{
    m_runSaveFolder = saveFolder();
    m_runTitle = title();
    m_runChapters.clear();
    for (const ChapterRecord& chapter : m_state.CollectedChapters) {
        ChapterRecord& kept = m_runChapters.emplace_back();
        kept.name = chapter.name;
        kept.place = chapter.place;
        kept.folder = chapter.folder;
    }
}

// The running layout: a full-width strip showing the totals and the stop button, with the read and
// close buttons hidden.
void TMain::showRunStrip()
{
    downs->setGeometry(0, 76, 408, 25);
    lbl2->setGeometry(6, 3, 138, 19);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, downstop})
        w->show();
    downread->hide();
    downclose->hide();
    downs->show();
    downs->raise();
}

// A stopped download, or a finished one with no chapter found on disk, hides the strip instead of
// offering to open it.
void TMain::endRunStrip(bool finished)
{
    const QString first = finished ? firstRunChapter() : QString();
    if (first.isEmpty()) {
        downs->hide();
        return;
    }
    // Beside the tabs, over the credit line, so every tab stays in reach.
    downs->setGeometry(153, 76, 255, 16);
    lbl2->setGeometry(6, 0, 160, 16);
    lbl2->setText(QStringLiteral("下载完成，打开文件夹"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, downstop})
        w->hide();
    // The path is kept on the button and read back by downreadClick.
    downread->setProperty("chapter", first);
    downread->show();
    downclose->show();
    downs->raise();
}

// Gives the path of the first remembered chapter found on disk, in collection order, or an empty
// string when none is there.
QString TMain::firstRunChapter() const
{
    const DownloadLayout layout(m_runSaveFolder, m_runTitle);
    for (const ChapterRecord& chapter : m_runChapters) {
        const std::string path = ChapterOnDisk(layout, chapter);
        if (!path.empty())
            return QString::fromStdString(path);
    }
    return {};
}

// Outside the chapter list's rows there is no path; inside, the last download's records are
// searched first when its title matches the comic shown now.
QString TMain::chapterOnDisk(int row) const
{
    if (row < 0 || row >= lst->count())
        return {};
    const std::string name = Trim(chapterText(row));
    if (m_runTitle == title()) {
        const DownloadLayout layout(m_runSaveFolder, m_runTitle);
        for (const ChapterRecord& chapter : m_runChapters) {
            const std::string path = chapter.name == name ? ChapterOnDisk(layout, chapter) : "";
            if (!path.empty())
                return QString::fromStdString(path);
        }
    }
    // A chapter stored by an earlier run: the folder the link collection would name.
    return QString::fromStdString(ListedChapterOnDisk(DownloadLayout(saveFolder(), title()), title(), name,
                                                      m_state.SiteCode));
}

void TMain::openReader(const QString& path)
{
    ReaderWindow::openWindow(path);
}

void TMain::downreadClick()
{
    openReader(downread->property("chapter").toString());
}

void TMain::readChapterClick()
{
    const QString path = readChapter->data().toString();
    // An empty path means no stored chapter was found, and nothing is opened.
    if (!path.isEmpty())
        openReader(path);
}
