// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: the settings tab, copying the settings to and from its controls, and its handlers.
#include "Unit1.h"

#include "controlfactory.h"
#include "flatwidgets.h"
#include "gbktext.h"
#include "platform/passwordkeeper.h"
#include "settings/applysettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QRadioButton>
#include <QSpinBox>

using namespace factory;

namespace {

// The login group's two widths and its boxes' two x positions; the wide form grows by 41 pixels
// and shifts the boxes 41 pixels right, leaving room for the 40-pixel labels at x 5.
constexpr int LoginNarrow = 77;
constexpr int LoginWide = 118;
constexpr int LoginBoxNarrowX = 5;
constexpr int LoginBoxWideX = 46;

// Each radio button starts 118 by 18; callers may resize it.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* r = make<QRadioButton>(parent, name, x, y, 118, 18);
    r->setText(caption);
    return r;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* c = make<QCheckBox>(parent, name, x, y, w, 18);
    c->setText(caption);
    return c;
}

} // namespace

// Starts at y 92, so its height is SettingsHeight less 92; the panel is hidden until shown.
void TMain::buildSettingsTab()
{
    set_panel = make<QWidget>(this, "set_panel", 0, 92, 408, SettingsHeight - 92);

    lstpatchLabel = label(set_panel, QStringLiteral("文件保存位置:"), 6, 6, 74, 19);
    lstpatch = make<QLineEdit>(set_panel, "lstpatch", 80, 6, 279, 19);
    modlstpatch = button(set_panel, "modlstpatch", QStringLiteral("更改"), 363, 6, 40, 19);

    port_set = group(set_panel, "port_set", QStringLiteral("线路选择"), 5, 30, 128, 58);
    ctcset = radio(port_set, "ctcset", QStringLiteral("使用电信服务器"), 8, 16);
    cncset = radio(port_set, "cncset", QStringLiteral("使用网通服务器"), 8, 36);

    lst_set = group(set_panel, "lst_set", QStringLiteral(".LST文件风格"), 138, 30, 132, 58);
    lstmode1 = radio(lst_set, "lstmode1", QStringLiteral(".LST文件分开保存"), 8, 16);
    lstmode2 = radio(lst_set, "lstmode2", QStringLiteral(".LST文件合并保存"), 8, 36);

    other_set = group(set_panel, "other_set", QStringLiteral("其他设置"), 275, 30, 128, 58);
    renameset = check(other_set, "renameset", QStringLiteral("启动自动重命名"), 8, 16, 116);
    AutoCheckall = check(other_set, "AutoCheckall", QStringLiteral("启动自动标记全部"), 8, 36, 116);

    downer = group(set_panel, "downer", QStringLiteral("自动下载设置"), 5, 92, 138, 82);
    Skipdown = check(downer, "Skipdown", QStringLiteral("跳过已经下载的文件"), 8, 16, 126);
    label(downer, QStringLiteral("失败重试次数"), 8, 36, 70, 18);
    // Retries range from 5 to 99; QSpinBox clamps any value set outside the range.
    ErrorMax = make<BoundSpinBox>(downer, "ErrorMax", 82, 36, 48, 18);
    ErrorMax->setRange(5, 99);
    ErrorMax->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ErrorMax->setAlignment(Qt::AlignRight);
    label(downer, QStringLiteral("同时下载"), 8, 58, 70, 18);
    downjobs = make<BoundSpinBox>(downer, "downjobs", 82, 58, 48, 18);
    downjobs->setRange(kJobsMin, kJobsMax);
    downjobs->setButtonSymbols(QAbstractSpinBox::NoButtons);
    downjobs->setAlignment(Qt::AlignRight);

    Proxy = group(set_panel, "Proxy", QStringLiteral("代理设置"), 148, 92, 132, 58);
    Proxy_set = check(Proxy, "Proxy_set", QStringLiteral("启用"), 8, 16, 46);
    label(Proxy, QStringLiteral("端口"), 56, 15, 24, 19);
    Proxy_port = make<QLineEdit>(Proxy, "Proxy_port", 80, 15, 46, 19);
    // Five characters cover any port up to 65535.
    Proxy_port->setMaxLength(5);
    label(Proxy, QStringLiteral("服务器"), 8, 36, 34, 19);
    Proxy_server = make<QLineEdit>(Proxy, "Proxy_server", 42, 36, 84, 19);

    // Starts narrow, with both boxes over the label spots and the labels empty.
    login = group(set_panel, "login", QStringLiteral("网站登陆"), 285, 92, LoginNarrow, 58);
    uidLabel = label(login, QString(), 5, 15, 40, 19);
    upwdLabel = label(login, QString(), 5, 36, 40, 19);
    uid = make<QLineEdit>(login, "uid", LoginBoxNarrowX, 15, 67, 19);
    uid->setToolTip(QStringLiteral("用户名"));
    upwd = make<QLineEdit>(login, "upwd", LoginBoxNarrowX, 36, 67, 19);
    upwd->setToolTip(QStringLiteral("密码"));
    upwd->setEchoMode(QLineEdit::Password);
    // The window's event filter receives the events of both login boxes.
    for (QLineEdit* box : {uid, upwd})
        box->installEventFilter(this);

    aria2 = group(set_panel, "aria2", QStringLiteral("aria2"), 5, 178, 398, 58);
    label(aria2, QStringLiteral("RPC地址"), 8, 15, 44, 19);
    aria2_rpc = make<QLineEdit>(aria2, "aria2_rpc", 52, 15, 250, 19);
    aria2_test = button(aria2, "aria2_test", QStringLiteral("测试连接"), 306, 15, 86, 19);
    label(aria2, QStringLiteral("密钥"), 8, 36, 44, 19);
    aria2_secret = make<QLineEdit>(aria2, "aria2_secret", 52, 36, 130, 19);
    aria2_secret->setEchoMode(QLineEdit::Password);
    aria2_answer = make<QLabel>(aria2, "aria2_answer", 188, 36, 204, 19);
    // Run through runCommand, so an exception from the test is reported instead of reaching Qt's
    // event loop.
    connect(aria2_test, &QPushButton::clicked, this, [this] { runCommand([this] { aria2_testClick(); }); });

    saveformat = group(set_panel, "saveformat", QStringLiteral("保存格式"), 5, 240, 200, 40);
    savefolder = radio(saveformat, "savefolder", QStringLiteral("文件夹"), 8, 16);
    savecbz = radio(saveformat, "savecbz", QStringLiteral("CBZ"), 100, 16);
    // Narrowed to 84 so the CBZ choice at x 100 ends at 184, inside the 200-wide group.
    for (QRadioButton* choice : {savefolder, savecbz})
        choice->resize(84, 18);

    set_panel->hide();
}

// Text is stored as GBK and the retry count as a decimal string; lstmode2 and cncset are not read,
// as each pair's second choice is implied by the first being unchecked.
Settings TMain::settingsFromControls() const
{
    Settings s;
    s.lstpatch = qtToGbk(lstpatch->text());
    s.lstmode1 = lstmode1->isChecked();
    s.ctcset = ctcset->isChecked();
    s.renameset = renameset->isChecked();
    s.AutoCheckall = AutoCheckall->isChecked();
    s.Skipdown = Skipdown->isChecked();
    s.ErrorMax = std::to_string(ErrorMax->value());
    s.downjobs = downjobs->value();
    s.SaveCbz = savecbz->isChecked();
    s.uid = qtToGbk(uid->text());
    s.upwd = qtToGbk(upwd->text());
    s.Proxy_set = Proxy_set->isChecked();
    s.Proxy_server = qtToGbk(Proxy_server->text());
    s.Proxy_port = qtToGbk(Proxy_port->text());
    s.aria2_rpc = qtToGbk(aria2_rpc->text());
    s.aria2_secret = qtToGbk(aria2_secret->text());
    return s;
}

void TMain::settingsToControls(const Settings& s)
{
    lstpatch->setText(gbkToQt(s.lstpatch));
    lstmode1->setChecked(s.lstmode1);
    // Both buttons of each pair are set, so the settings decide the choice whichever was checked
    // before.
    lstmode2->setChecked(!s.lstmode1);
    ctcset->setChecked(s.ctcset);
    cncset->setChecked(!s.ctcset);
    renameset->setChecked(s.renameset);
    AutoCheckall->setChecked(s.AutoCheckall);
    Skipdown->setChecked(s.Skipdown);
    bool isNumber = false;
    // A count such as " 12 " gives 12; text that is not a number, such as "abc", falls back to 5.
    const int retries = QString::fromStdString(s.ErrorMax).trimmed().toInt(&isNumber);
    ErrorMax->setValue(isNumber ? retries : 5);
    downjobs->setValue(s.downjobs);
    savecbz->setChecked(s.SaveCbz);
    savefolder->setChecked(!s.SaveCbz);
    uid->setText(gbkToQt(s.uid));
    upwd->setText(gbkToQt(s.upwd));
    Proxy_set->setChecked(s.Proxy_set);
    Proxy_server->setText(gbkToQt(s.Proxy_server));
    Proxy_port->setText(gbkToQt(s.Proxy_port));
    aria2_rpc->setText(gbkToQt(s.aria2_rpc));
    aria2_secret->setText(gbkToQt(s.aria2_secret));
    // Brings the server and port boxes' enabled state in line with the loaded checkbox.
    Proxy_setClick();
}

void TMain::ApplySettings()
{
    Settings settings = settingsFromControls();
    // The free function may rewrite the settings it is given; only the login, port and RPC fields
    // are copied back to the boxes.
    const ProxySetting proxy = ::ApplySettings(settings, m_paths.dataFolder, *m_keeper, m_rpcKeeper.get());
    // The clean-up and the port normalisation show in the boxes.
    uid->setText(gbkToQt(settings.uid));
    upwd->setText(gbkToQt(settings.upwd));
    Proxy_port->setText(gbkToQt(settings.Proxy_port));
    aria2_rpc->setText(gbkToQt(settings.aria2_rpc));
    setProxy(proxy);
}

// The downloader's client takes its proxy from the page client when a download starts.
void TMain::setProxy(const ProxySetting& proxy)
{
    // Port 0 goes with an empty host, and also when no port was given.
    m_idhtp1.setProxy(proxy.host, proxy.host.empty() ? 0 : proxy.port.value_or(0));
}

// A folder picker set in m_pickFolder takes the dialog's place; a cancelled pick leaves the box
// unchanged, but the doubled-slash check still runs.
void TMain::modlstpatchClick()
{
    const QString title = lstpatchLabel->text();
    const QString folder = m_pickFolder ? m_pickFolder(title)
                                        : QFileDialog::getExistingDirectory(this, title, QString(),
                                                                            QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        lstpatch->setText(folder + QLatin1Char('/'));
    // The root folder comes back as "/", which would otherwise end in "//".
    QString text = lstpatch->text();
    // Only the first "//" is replaced: "/" plus the added "/" becomes "/".
    const qsizetype doubled = text.indexOf(QStringLiteral("//"));
    if (doubled >= 0)
        lstpatch->setText(text.replace(doubled, 2, QStringLiteral("/")));
}

// Server and port can be edited only while the proxy is enabled.
void TMain::Proxy_setClick()
{
    Proxy_server->setEnabled(Proxy_set->isChecked());
    Proxy_port->setEnabled(Proxy_set->isChecked());
}

// Widens the login group and shows "用户名" and "密码", taken from the boxes' tips, as labels beside
// the boxes.
void TMain::uidEnter()
{
    login->resize(LoginWide, login->height());
    uidLabel->setText(uid->toolTip());
    upwdLabel->setText(upwd->toolTip());
    uid->move(LoginBoxWideX, uid->y());
    upwd->move(LoginBoxWideX, upwd->y());
}

// Undoes uidEnter: narrow group, empty labels, boxes back at x 5.
void TMain::uidExit()
{
    login->resize(LoginNarrow, login->height());
    uidLabel->clear();
    upwdLabel->clear();
    uid->move(LoginBoxNarrowX, uid->y());
    upwd->move(LoginBoxNarrowX, upwd->y());
}

void TMain::uidChange()
{
    // "ab" with "c" (3 characters) is too short and faint; "ab" with "cd" is not.
    const bool tooShort = uid->text().size() + upwd->text().size() <= 3;
    for (QLineEdit* box : {uid, upwd}) {
        // Re-polishing makes the style sheet read the changed property again; boxes whose state
        // has not changed are skipped, so most keystrokes polish nothing.
        if (box->property("faint").toBool() == tooShort)
            continue;
        box->setProperty("faint", tooShort);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

// The address is trimmed but the secret is kept as typed; the pump lets the window keep handling
// events while aria2 answers.
Aria2Endpoint TMain::aria2Endpoint()
{
    Aria2Endpoint endpoint;
    endpoint.address = aria2_rpc->text().trimmed().toStdString();
    endpoint.secret = aria2_secret->text().toStdString();
    // The window stays alive while aria2 is asked; closing it ends the wait.
    endpoint.pump = [this] {
        QCoreApplication::processEvents();
        if (m_closed)
            throw Aria2Error("the window is closing");
    };
    return endpoint;
}

void TMain::aria2_testClick()
{
    // Disabled while waiting, because the pump handles events and a second click could start a
    // nested test.
    aria2_test->setEnabled(false);
    aria2_answer->setText(QStringLiteral("正在连接…"));
    aria2_answer->setToolTip(QString());
    QString text;
    QString reason;
    try {
        text = QStringLiteral("aria2 ") + QString::fromStdString(aria2::GetVersion(aria2Endpoint()));
    } catch (const Aria2Error& error) {
        reason = QString::fromStdString(error.what());
        text = QStringLiteral("连接失败: ") + reason;
    }
    aria2_test->setEnabled(true);
    // Blue on success and red on failure, the same colours the status line uses.
    aria2_answer->setStyleSheet(reason.isEmpty() ? QStringLiteral("color: rgb(34, 136, 204);")
                                                 : QStringLiteral("color: rgb(221, 0, 0);"));
    // The text is cut at the right to fit the label; the tip holds the whole text, or only the
    // reason on failure.
    aria2_answer->setText(aria2_answer->fontMetrics().elidedText(text, Qt::ElideRight, aria2_answer->width()));
    aria2_answer->setToolTip(reason.isEmpty() ? text : reason);
}
