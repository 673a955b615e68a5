// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: the built-in downloader's button and progress strip, and the download-manager buttons.
#include "Unit1.h"

#include "delivery/autodownload.h"
#include "delivery/managerhandoff.h"
#include "drivers/stop.h"
#include "flatwidgets.h"
#include "gbktext.h"
#include "delivery/sizetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>

namespace {

// The settings tab as the downloader reads it.
class DownloadControls : public DownloadSettings {
public:
    DownloadControls(QCheckBox* skip, QSpinBox* errors, QSpinBox* jobs, QCheckBox* rename, QRadioButton* cbz)
        : m_skip(skip), m_errors(errors), m_jobs(jobs), m_rename(rename), m_cbz(cbz) {}
    bool skipDownloaded() const override { return m_skip->isChecked(); }
    bool saveCbz() const override { return m_cbz->isChecked(); }
    int errorMax() const override { return m_errors->value(); }
    int jobs() const override { return m_jobs->value(); }
    void setRenameOn() override { m_rename->setChecked(true); }

private:
    QCheckBox* m_skip;
    QSpinBox* m_errors;
    QSpinBox* m_jobs;
    QCheckBox* m_rename;
    QRadioButton* m_cbz;
};

// Long picture names lose their middle rather than their page number and extension.
void showCurrent(QLabel* label, const QString& text)
{
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
}

} // namespace

// Worker calls arrive on its thread; every change of a control is queued to the window's thread.
void TMain::linkStarted(const LinkStart& start)
{
    const QString current = gbkToQt(start.currentText), tip = gbkToQt(start.trayTip);
    QMetaObject::invokeMethod(this, [this, current, tip] {
        showCurrent(lbl2, current);
        if (trycn1)
            trycn1->setToolTip(tip);
    }, Qt::QueuedConnection);
}

void TMain::transferProgress(int, const std::string& currentText)
{
    const QString current = gbkToQt(currentText);
    QMetaObject::invokeMethod(this, [this, current] { showCurrent(lbl2, current); }, Qt::QueuedConnection);
}

void TMain::linkFinished(const LinkEnd&)
{
    QMetaObject::invokeMethod(this, [this] {
        ++m_totals.done;
        showDownloadTotals();
    }, Qt::QueuedConnection);
}

void TMain::bytesReceived(std::int64_t count)
{
    // Counted where it happens and read by the strip: a queued call per piece received would
    // flood the window's thread on a fast connection.
    m_bytesReceived.fetch_add(count, std::memory_order_relaxed);
}

void TMain::rateTick()
{
    const std::int64_t bytes = m_bytesReceived.load(std::memory_order_relaxed);
    m_totals.rate = bytes - m_totals.bytesAtTick;
    m_totals.bytesAtTick = bytes;
    showDownloadTotals();
}

void TMain::showDownloadTotals()
{
    lbl1->setText(QStringLiteral("下载总计: %1 / %2  %3  %4/s")
                      .arg(m_totals.done)
                      .arg(m_totals.all)
                      .arg(QString::fromStdString(SizeText(static_cast<double>(m_bytesReceived.load(std::memory_order_relaxed)))),
                           QString::fromStdString(SizeText(static_cast<double>(m_totals.rate)))));
}

void TMain::finished()
{
    QMetaObject::invokeMethod(this, [this] { endDownload(); }, Qt::QueuedConnection);
}

void TMain::endDownload()
{
    // A download stopped by the user has ended already.
    if (m_closed || !m_worker)
        return;
    m_worker.reset();
    m_rateTimer->stop();
    const bool stopped = EndIfStopped(*this);
    if (!stopped)
        FinishDownload(*this);
    endRunStrip(!stopped);
    hideorshow->setEnabled(true);
    showExpanded();
    if (m_TrayMinimized)
        trycn1LButtonUp();
    setTrayEnabled(false);
    QApplication::alert(this);
}

void TMain::autodownClick()
{
    DownloadControls settings(Skipdown, ErrorMax, downjobs, renameset, savecbz);
    // Before the worker starts: it counts from its first piece.
    m_bytesReceived = 0;
    m_worker = StartDownload(*this, settings, *this);
    if (!m_worker)
        return;
    m_totals = {0, m_worker->linkCount()};
    rememberRunChapters();
    if (!m_rateTimer) {
        m_rateTimer = new QTimer(this);
        m_rateTimer->setInterval(1000);
        connect(m_rateTimer, &QTimer::timeout, this, [this] { rateTick(); });
    }
    m_rateTimer->start();
    showDownloadTotals();
    lbl2->clear();
    showRunStrip();
    hideorshow->setEnabled(false);
    setClientHeight(101);
    setTrayEnabled(true);
    if (trycn1) {
        trycn1->showMessage(QStringLiteral("自动下载开始"),
                            titlePanel->text() + QStringLiteral(" [%1p]").arg(m_worker->linkCount()),
                            QSystemTrayIcon::Information, 10000);
        trycn1LButtonUp();
    }
}

void TMain::stopClick()
{
    const bool downloading = m_worker != nullptr;
    if (!downloading && table->isEnabled())
        return;
    RequestStop(*this);
    if (!downloading)
        return;
    m_worker->stopKeepingPart();
    m_worker->wait();
    endDownload();
}

void TMain::stopDownload()
{
    m_worker.reset();
    if (m_rateTimer)
        m_rateTimer->stop();
}

void TMain::gotofgClick()
{
    HandToFlashGet(*this);
}

void TMain::gotoxlClick()
{
    HandToThunder(*this);
}
