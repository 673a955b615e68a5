// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: start-up and shutdown, the page client, the version check and the error report.
#include "Unit1.h"

#include "analysis/hosts.h"
#include "delivery/aria2bridge.h"
#include "flatwidgets.h"
#include "gbktext.h"
#include "platform/passwordkeeper.h"
#include "platform/secretstore.h"
#include "versioncheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>

namespace {

std::function<void(const QString&)>& defaultReporter()
{
    static std::function<void(const QString&)> report;
    return report;
}

std::string& updatePage()
{
    static std::string url = hosts::UpdatePage;
    return url;
}

QString errorText(const char* what)
{
    const std::string text = what ? what : "";
    return codepage::IsValidUtf8(text) ? QString::fromStdString(text) : gbkToQt(text);
}

} // namespace

void TMain::setDefaultErrorReporter(std::function<void(const QString&)> report)
{
    defaultReporter() = std::move(report);
}

void TMain::setUpdatePage(std::string url)
{
    updatePage() = std::move(url);
}

void TMain::configureClients()
{
    // The page client: one request per connection, the window kept alive while it waits.
    m_idhtp1.setHttp11(false);
    m_idhtp1.setConnectionHeader("close");
    m_idhtp1.setReadTimeoutMs(30000);
    m_idhtp1.setPump([] { QCoreApplication::processEvents(); });
    m_idhtp1.setFollowRedirects(false, 0);
    m_idhtp1.setContentType("text/html");
    m_idhtp1.setAccept("text/html, */*");
    m_idhtp1.setUserAgent(hosts::MakerUserAgent);
}

void TMain::FormCreate()
{
    m_reportError = defaultReporter();
    m_confirm = [this](const QString& question) {
        return QMessageBox::question(this, applicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    m_state.CancelFlag = false;

    setWindowTitle(applicationTitle());
    fltlbr1->setCaption(applicationTitle());
    showAddressRow();
    configureClients();
    if (trycn1)
        trycn1->setToolTip(applicationTitle());
    tmr1->start();

    m_paths = StandardSettingsPaths();
    m_secrets = std::make_unique<SecretStore>();
    m_keeper = std::make_unique<PasswordKeeper>(m_secrets.get());
    m_rpcKeeper = std::make_unique<PasswordKeeper>(m_secrets.get(), SecretKind::Aria2Rpc);
    const SettingsStartup start = RunSettingsStartup(m_paths, *m_keeper, m_rpcKeeper.get());
    settingsToControls(start.settings);
    setProxy(start.proxy);
    if (start.firstRun) {
        table->setCurrentIndex(2);
        setClientHeight(SettingsHeight);
    }
    if (!start.error.empty())
        reportError(errorText(start.error.c_str()));

    // The download-manager buttons reach aria2; a refusal's reason becomes the status line's tip.
    m_aria2 = std::make_unique<Aria2Bridge>(AutomationRegistry::system(), *this, [this] { return aria2Endpoint(); },
                                            [this](const std::string& reason) { m_statusTip = errorText(reason.c_str()); });

    // Started once the proxy is known, so the check goes the way the user's settings say.
    startVersionCheck();
}

void TMain::startVersionCheck()
{
    VersionCheck::Setup setup;
    setup.url = updatePage();
    setup.userAgent = m_idhtp1.userAgent();
    setup.proxyHost = m_idhtp1.proxyHost();
    setup.proxyPort = m_idhtp1.proxyPort();
    m_versionCheck = std::make_unique<VersionCheck>(std::move(setup), [this] {
        QMetaObject::invokeMethod(this, "showVersionNotice", Qt::QueuedConnection);
    });
}

bool TMain::versionCheckFinished() const
{
    return m_versionCheck && m_versionCheck->finished();
}

void TMain::showVersionNotice()
{
    about->setToolTip(creditLine());
    about->setStyleSheet(QStringLiteral("color: red;"));
    about->setText(QStringLiteral("---> Inkreel已有新版本，点击下载 <---"));
    img2->hide();
}

void TMain::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_state.CancelFlag = true;
    // A request waiting for an answer fails at once, so the loop around it reaches its stop test.
    m_idhtp1.disconnect();
    if (trycn1)
        trycn1->hide();
    tmr1->stop();
    tmr2->stop();
    if (m_versionCheck)
        m_versionCheck->stop();
    // Joins the downloader; the picture it was writing is dropped, never left as a half picture.
    stopDownload();
}

void TMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TMain::reportError(const QString& text)
{
    if (m_reportError) {
        m_reportError(text);
        return;
    }
    QMessageBox::critical(this, applicationTitle(), text);
}

void TMain::runCommand(const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return;
    } catch (const std::exception& e) {
        message = errorText(e.what());
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    setBusy(false);
    // A request broken off by closing the window is no error to show.
    if (m_state.CancelFlag)
        return;
    reportError(message);
}
