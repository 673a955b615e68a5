// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's view of the drivers: the window's controls as plain members, the settings
// of this run, and a page client that Ctrl-C breaks off.
#pragma once

#include "analysis/sharedstate.h"
#include "drivers/mainview.h"
#include "favorites/favoritelist.h"
#include "platform/httpclient.h"
#include "settings/settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConsoleView : public MainView, public FavoritesView {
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
    std::string statusText() const { return m_status; }
    StatusColour statusColour() const { return m_colour; }
    // Sets CancelFlag and breaks off the running request once Ctrl-C was pressed; true then.
    bool checkInterrupt();

    // ScraperContext.
    HttpClient& pageClient() override { return m_client; }
    SharedState& state() override { return m_state; }
    bool telecomLine() const override { return m_settings.ctcset; }
    void setTitle(const std::string& text) override { m_title = text; }
    void setInfo(const std::string& text) override { m_info = text; }
    void setUpdate(const std::string& text) override { m_update = text; }
    std::string title() const override { return m_title; }
    void setStatusText(const std::string& text) override { m_status = text; }
    void setGauge(int) override {}
    void setUrlText(const std::string& text) override { m_url = text; }
    void processMessages() override { checkInterrupt(); }

    // MainView.
    std::string urlText() const override { return m_url; }
    std::string infoText() const override { return m_info; }
    std::string updateText() const override { return m_update; }
    void setStatus(const std::string& text, StatusColour colour) override;
    void setBusy(bool) override {}
    bool mainTabSelected() const override { return m_mainTab; }
    void analysisBegins() override {}
    void analysisEnds(bool) override {}
    void clearChapterList() override;
    void showChapters(const TextList& names) override;
    int chapterCount() const override { return static_cast<int>(m_chapters.size()); }
    std::string chapterText(int index) const override { return m_chapters.at(static_cast<size_t>(index)); }
    bool isTicked(int index) const override { return m_ticks.at(static_cast<size_t>(index)); }
    void tickChapter(int index) override { m_ticks.at(static_cast<size_t>(index)) = true; }
    void showProgressPanel(bool) override {}
    void chapterFailed(const std::string& chapter, const std::string& reason) override;
    bool setClipboardText(const std::string&) override { return false; }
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
    std::string m_url, m_title, m_info, m_update, m_status;
    StatusColour m_colour = StatusColour::Working;
    bool m_mainTab = true;
    std::vector<std::string> m_chapters;
    std::vector<bool> m_ticks;
    std::vector<std::string> m_favoriteTitles;
};
