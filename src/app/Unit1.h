// SPDX-License-Identifier: GPL-3.0-or-later
// TMain: the program's one window; it owns the controls, the shared state and the page client.
#pragma once

#include "drivers/mainview.h"
#include "delivery/downloadworker.h"
#include "favorites/bookmarkstore.h"
#include "analysis/sharedstate.h"
#include "platform/aria2rpc.h"
#include "platform/httpclient.h"
#include "settings/applysettings.h"
#include "settings/datafolder.h"
#include "settings/settings.h"
#include "settings/settingsstartup.h"

#include <QWidget>

#include <functional>
#include <atomic>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSystemTrayIcon;
class QTabBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ClickLabel;
class TitleBar;
class VersionCheck;
class PasswordKeeper;
class SecretStore;
class Aria2Bridge;

class TMain : public QWidget, public MainView, private DownloadListener {
    Q_OBJECT

public:
    // Builds every control and runs the start-up (FormCreate). Failures of the start-up are
    // reported in a message box; the window opens all the same.
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    // The application title, shown as window caption, title bar text and tray hint.
    static QString applicationTitle();
    // The about panel's credit line, and its hint once the new-version notice covers it.
    static QString creditLine();

    // Client heights of the window.
    static constexpr int FoldedHeight = 75;
    static constexpr int AddressRowHeight = 122;
    static constexpr int SettingsHeight = 376;
    static constexpr int ListHeight = 338;

    // ScraperContext, with the widgets of the main tab. Texts are GBK.
    HttpClient& pageClient() override { return m_idhtp1; }
    SharedState& state() override { return m_state; }
    bool telecomLine() const override;
    void setTitle(const std::string& text) override;
    void setInfo(const std::string& text) override;
    void setUpdate(const std::string& text) override;
    std::string title() const override;
    void setStatusText(const std::string& text) override;
    void setGauge(int percent) override;
    void setUrlText(const std::string& text) override;
    void processMessages() override;

    // MainView: what the analysis, link collection and deliveries read and show. Texts are GBK.
    std::string urlText() const override;
    std::string infoText() const override;
    std::string updateText() const override;
    void setStatus(const std::string& text, StatusColour colour) override;
    bool mainTabSelected() const override;
    void analysisBegins() override;
    void analysisEnds(bool listed) override;
    void clearChapterList() override;
    void showChapters(const TextList& names) override;
    int chapterCount() const override;
    std::string chapterText(int index) const override;
    bool isTicked(int index) const override;
    void tickChapter(int index) override;
    void showProgressPanel(bool shown) override;
    void chapterFailed(const std::string& chapter, const std::string& reason) override;
    bool setClipboardText(const std::string& utf8) override;
    bool autoCheckAll() const override;
    bool renameOn() const override;
    bool separateLists() const override;
    std::string saveFolder() const override;
    std::string loginUser() const override;
    std::string loginPassword() const override;

    // The status line: text and the colour of its kind.
    void setStatus(const QString& text, StatusColour colour);

    // The settings tab's controls as values and back. Texts of Settings are GBK.
    Settings settingsFromControls() const;
    void settingsToControls(const Settings& settings);
    // Login clean-up, saving of the settings file and the page client's proxy; run on every
    // switch to the main tab. Throws FileError when the file cannot be written.
    void ApplySettings();

    // Runs one command: an exception escaping it is shown in a message box and the busy state
    // ends. While the window closes the report is left out.
    void runCommand(const std::function<void()>& command);

    // Busy state: the tab control is disabled while an analysis or a link collection runs.
    void setBusy(bool busy) override;

    // Test seams: where error reports, opened addresses and the folder picker go.
    void setErrorReporter(std::function<void(const QString&)> report) { m_reportError = std::move(report); }
    void setUrlOpener(std::function<void(const QString&)> open) { m_openUrl = std::move(open); }
    void setFolderPicker(std::function<QString(const QString& title)> pick) { m_pickFolder = std::move(pick); }
    // Yes/No questions (a message box with No as default unless replaced).
    void setConfirmer(std::function<bool(const QString&)> confirm) { m_confirm = std::move(confirm); }

    // Where error reports of windows created from now on go (a message box unless replaced).
    static void setDefaultErrorReporter(std::function<void(const QString&)> report);

    // The address the version check of windows created from now on asks (the update page unless
    // a test keeps every request on this machine).
    static void setUpdatePage(std::string url);

    // True once the version check has ended, whatever its outcome.
    bool versionCheckFinished() const;

    // Window state.
    int clientHeight() const { return height(); }
    bool trayMinimized() const { return m_TrayMinimized; }
    // Shows the tray icon (the downloader does); the window then minimises into it.
    void setTrayEnabled(bool on);

public slots:
    void scanClick();
    void mklstClick();
    void copybtnClick();
    void gotofgClick();
    void gotoxlClick();
    void autodownClick();
    // The stop command (Esc while busy, the "停止" buttons): the running operation ends at its
    // next test point; a download keeps its part file for the next run.
    void stopClick();
    void joinClick();
    void delClick();
    // The favorites tab.
    void reloadFavorites();
    void fav_lvDblClick();
    void fav_lvColumnClick(int column);
    void fav_lvMouseDown();
    void FlatSpeedBtn2Click();
    void FlatEdit1Change();
    void FlatSpeedBtn4Click();
    void tableChange(int index);
    void tmr1Timer();
    void tmr2Timer();
    void titleClick();
    void N1Click();
    void N2Click();
    void hideorshowDblClick();
    void ThecloseClick();
    void FlatSpeedBtn1Click();
    void fltspdbtn1Click();
    void aboutMouseDown();
    void lbl2MouseUp();
    void modlstpatchClick();
    void Proxy_setClick();
    void uidEnter();
    void uidExit();
    void uidChange();
    // The "测试连接" button: asks aria2 for its version at the RPC address and shows the answer
    // (or why there was none) beside the button.
    void aria2_testClick();
    void trycn1MinimizeApp();
    void trycn1RestoreApp();
    void trycn1LButtonUp();
    // Turns the about panel into the new-version notice.
    void showVersionNotice();
    // The strip's "阅读" after a download: the reader on the first chapter the run stored.
    void downreadClick();
    // The chapter menu's "阅读本话": the reader on the chapter the menu was opened for.
    void readChapterClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building the controls, by tab.
    void buildFrame();
    void buildMainTab();
    void buildFavoritesTab();
    void buildSettingsTab();
    void buildOverlays();
    void assignCursors();
    void applyLook();
    void connectHandlers();

    // aria2 as the settings tab names it, for the test button and the download-manager buttons.
    Aria2Endpoint aria2Endpoint();

    // Start-up and shutdown.
    void FormCreate();
    void FormClose();
    void configureClients();
    void setProxy(const ProxySetting& proxy);
    void startVersionCheck();

    void setClientHeight(int height);
    // The main tab's two heights: the address row alone, or with the chapter list (client height
    // 338, page 246).
    void showAddressRow();
    void showExpanded();
    // The fold-back timer after a failed analysis.
    void setFailTimer(bool running);
    void showFavorites(const std::vector<FavoriteItem>& items);

    // The downloader's reports (on its thread) and the window's end steps (on the window's).
    void linkStarted(const LinkStart& start) override;
    void transferProgress(int percent, const std::string& currentText) override;
    void linkFinished(const LinkEnd& end) override;
    void bytesReceived(std::int64_t count) override;
    void finished() override;
    // lbl1: pictures done of all, bytes received and the rate of the last second.
    void showDownloadTotals();
    void rateTick();
    void endDownload();
    void stopDownload();
    std::vector<FavoriteItem> shownFavorites() const;
    // The selected item of the favorites list, or null.
    QTreeWidgetItem* selectedFavorite() const;
    bool chapterListEmpty() const;
    void urlKeyDown();
    void reportError(const QString& text);
    void openUrl(const QString& url);
    void setChecks(bool on);
    // Opens the chapter list's menu there, when the list holds chapters.
    void popupChapterMenu(const QPoint& globalPos);

    // Reading what the downloader stored (Unit1_reading.cpp). The run's chapters are kept from
    // its start, so the strip and the menu find them by the records' own folder names.
    void rememberRunChapters();
    // The strip as the worker runs: full width, over the tabs.
    void showRunStrip();
    // The strip once the worker ended: after a finished run that stored a chapter it stays beside
    // the tabs with "阅读" and the folder link until closed; otherwise it goes.
    void endRunStrip(bool finished);
    // The chapter of list row `row` as it stands on disk (native path), or "".
    QString chapterOnDisk(int row) const;
    // The first chapter of the last run that is on disk, or "".
    QString firstRunChapter() const;
    void openReader(const QString& path);

public:
    // Controls, by their names. Created in the constructor, owned by the window.
    TitleBar* fltlbr1 = nullptr;
    ClickLabel* hideorshow = nullptr;
    ClickLabel* Theclose = nullptr;
    QWidget* fltpnl1 = nullptr;
    QLabel* img1 = nullptr;
    QTabBar* table = nullptr;
    ClickLabel* about = nullptr;
    ClickLabel* img2 = nullptr;

    QWidget* main_panel = nullptr;
    QLineEdit* url = nullptr;
    QPushButton* scan = nullptr;
    QPushButton* fltspdbtn1 = nullptr;
    QPushButton* FlatSpeedBtn1 = nullptr;
    QGroupBox* bx1 = nullptr;
    ClickLabel* titlePanel = nullptr; // objectName "title"
    QListWidget* lst = nullptr;
    QGroupBox* bx2 = nullptr;
    QPushButton* mklst = nullptr;
    QPushButton* copybtn = nullptr;
    QPushButton* gotofg = nullptr;
    QPushButton* gotoxl = nullptr;
    QPushButton* autodown = nullptr;
    QGroupBox* bx3 = nullptr;
    QLineEdit* updateBox = nullptr; // objectName "update"
    QLineEdit* info = nullptr;
    QPushButton* join = nullptr;
    QPushButton* del = nullptr;
    QLabel* status = nullptr;
    QMenu* pm = nullptr;

    QWidget* fav_panel = nullptr;
    QLineEdit* FlatEdit1 = nullptr;
    QPushButton* FlatSpeedBtn2 = nullptr;
    QPushButton* FlatSpeedBtn4 = nullptr;
    QTreeWidget* fav_lv = nullptr;

    QWidget* set_panel = nullptr;
    QLineEdit* lstpatch = nullptr;
    QLabel* lstpatchLabel = nullptr;
    QPushButton* modlstpatch = nullptr;
    QGroupBox* port_set = nullptr;
    QRadioButton* ctcset = nullptr;
    QRadioButton* cncset = nullptr;
    QGroupBox* lst_set = nullptr;
    QRadioButton* lstmode1 = nullptr;
    QRadioButton* lstmode2 = nullptr;
    QGroupBox* other_set = nullptr;
    QCheckBox* renameset = nullptr;
    QCheckBox* AutoCheckall = nullptr;
    QGroupBox* downer = nullptr;
    QCheckBox* Skipdown = nullptr;
    QSpinBox* ErrorMax = nullptr;
    QSpinBox* downjobs = nullptr;
    QGroupBox* saveformat = nullptr;
    QRadioButton* savefolder = nullptr;
    QRadioButton* savecbz = nullptr;
    QGroupBox* login = nullptr;
    QLineEdit* uid = nullptr;
    QLineEdit* upwd = nullptr;
    QLabel* uidLabel = nullptr;
    QLabel* upwdLabel = nullptr;
    QGroupBox* Proxy = nullptr;
    QCheckBox* Proxy_set = nullptr;
    QLineEdit* Proxy_server = nullptr;
    QLineEdit* Proxy_port = nullptr;
    QGroupBox* aria2 = nullptr;
    QLineEdit* aria2_rpc = nullptr;
    QLineEdit* aria2_secret = nullptr;
    QPushButton* aria2_test = nullptr;
    QLabel* aria2_answer = nullptr;

    QWidget* FlatPanel1 = nullptr;
    QProgressBar* fltg = nullptr;
    QPushButton* fltstop = nullptr;
    QWidget* downs = nullptr;
    QLabel* lbl1 = nullptr;
    ClickLabel* lbl2 = nullptr;
    QPushButton* downstop = nullptr;
    QPushButton* downread = nullptr;
    ClickLabel* downclose = nullptr;
    QAction* readChapter = nullptr; // in pm

    QTimer* tmr1 = nullptr;
    QTimer* tmr2 = nullptr;
    QSystemTrayIcon* trycn1 = nullptr; // null where the desktop has no system tray

private:
    SettingsPaths m_paths;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<PasswordKeeper> m_keeper;
    std::unique_ptr<PasswordKeeper> m_rpcKeeper;
    // Hands the download-manager buttons' links to aria2 while the window lives.
    std::unique_ptr<Aria2Bridge> m_aria2;
    // Why the last hand-off failed: the tool tip of the next status shown.
    QString m_statusTip;
    SharedState m_state;
    // The height to restore when the folded window opens again.
    int m_savedHeight = 0;
    HttpClient m_idhtp1;
    BookmarkStore m_bookmarks{DataFolder()};
    // Sort state of the favorites list: one direction flag shared by every column.
    int m_FavSortColumn = 0;
    bool m_FavSortAscending = false;
    std::unique_ptr<VersionCheck> m_versionCheck;
    std::unique_ptr<DownloadWorker> m_worker;
    // The strip's totals, on the window's thread: with several pictures at once, the picture last
    // started says nothing of how far the download is.
    struct DownloadTotals {
        int done = 0, all = 0;
        std::int64_t bytesAtTick = 0, rate = 0;
    } m_totals;
    std::atomic<std::int64_t> m_bytesReceived{0}; // added to by the worker's thread
    QTimer* m_rateTimer = nullptr; // once a second while the worker runs
    // The last run's chapters (name and folder only) and where it stored them.
    ChapterRecords m_runChapters;
    std::string m_runSaveFolder, m_runTitle;

    bool m_TrayMinimized = false;
    bool m_closed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;

    std::function<void(const QString&)> m_reportError;
    std::function<void(const QString&)> m_openUrl;
    std::function<QString(const QString&)> m_pickFolder;
    std::function<bool(const QString&)> m_confirm;
};
