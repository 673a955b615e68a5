// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's view of the drivers: the window's controls as plain members, the settings
// of this run, and a page client that Ctrl-C breaks off.
#pragma once

#include "analysis/sharedstate.h"
#include "drivers/plainview.h"
#include "favorites/favoritelist.h"
#include "platform/httpclient.h"
#include "settings/settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConsoleView : public PlainView, public FavoritesView {
public:
    // `settings` are this run's (overrides applied; GBK texts); `password` is asked once, when a
    // site first needs the login.
    ConsoleView(Settings settings, std::function<std::string()> password);

    Settings& settings() { return m_settings; }
    // The page client's proxy; an empty host for none.
    void setProxy(const std::string& host, int port);
    // Whether the main tab shows: a visit is recorded only then (false for the update check).
    void setMainTab(bool shown) { m_mainTab = shown; }
    // Ticks nothing.
    void clearTicks();
    // Sets CancelFlag and breaks off the running request once Ctrl-C was pressed; true then.
    bool checkInterrupt();

    // ScraperContext.
    HttpClient& pageClient() override { return m_client; }
    SharedState& state() override { return m_state; }
    bool telecomLine() const override { return m_settings.ctcset; }
    void setStatusText(const std::string& text) override { m_status = text; }
    void processMessages() override { checkInterrupt(); }

    // MainView.
    bool mainTabSelected() const override { return m_mainTab; }
    void clearChapterList() override;
    void showChapters(const TextList& names) override;
    bool isTicked(int index) const override { return m_ticks.at(static_cast<size_t>(index)); }
    void tickChapter(int index) override { m_ticks.at(static_cast<size_t>(index)) = true; }
    void chapterFailed(const std::string& chapter, const std::string& reason) override;
    bool autoCheckAll() const override { return m_settings.AutoCheckall; }
    bool renameOn() const override { return m_settings.renameset; }
    bool separateLists() const override { return m_settings.lstmode1; }
    std::string saveFolder() const override { return m_settings.lstpatch; }
    std::string loginUser() const override { return m_settings.uid; }
    std::string loginPassword() const override;

    // FavoritesView: the update check's progress, on a terminal only.
    void selectFavorite(int index) override;
    void setCheckProgress(int) override {}
    // A desktop notification where a session bus is.
    void newChaptersFound(const std::string& title, int count) override;
    // The titles of the comics the update check goes through, for its progress line.
    void setFavoriteTitles(std::vector<std::string> titles) { m_favoriteTitles = std::move(titles); }

private:
    Settings m_settings;
    std::function<std::string()> m_passwordSource;
    mutable std::optional<std::string> m_password;
    SharedState m_state;
    HttpClient m_client;
    bool m_mainTab = true;
    std::vector<bool> m_ticks;
    std::vector<std::string> m_favoriteTitles;
};
