// SPDX-License-Identifier: GPL-3.0-or-later
// The world one comic's update check runs in on a worker: its own state, page client and matcher.
#pragma once

#include "drivers/plainview.h"
#include "platform/httpclient.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class HostGate;

class CheckContext : public PlainView {
public:
    // Built on the caller's thread from the caller's view: the page client's settings, the line,
    // the login and the texts an analysis reads of the shared state are copied; the caller's close
    // and stop flags are watched while the check runs. `gate` keeps one request per host.
    CheckContext(MainView& caller, const std::string& password, HostGate& gate);

    // A new comic: the shared state as the caller's was at the start, nothing analysed yet.
    void startComic(const std::string& address);

    // Takes up the caller's close or stop: sets them here and breaks off the running request.
    // True when the check must end.
    bool follow();

    // Ends the check from another thread: the running request is broken off and the check ends at
    // its next test, as if the caller had closed.
    void abandon();

    // ScraperContext.
    HttpClient& pageClient() override { return m_client; }
    SharedState& state() override { return *m_state; }
    bool telecomLine() const override { return m_telecom; }
    void setStatusText(const std::string&) override {}
    void processMessages() override { follow(); }

    // MainView.
    bool mainTabSelected() const override { return false; }
    bool isTicked(int) const override { return false; }
    void tickChapter(int) override {}
    void chapterFailed(const std::string&, const std::string&) override {}
    bool autoCheckAll() const override { return false; }
    bool renameOn() const override { return m_rename; }
    bool separateLists() const override { return false; }
    std::string saveFolder() const override { return m_saveFolder; }
    std::string loginUser() const override { return m_user; }
    std::string loginPassword() const override { return m_password; }

private:
    // The texts of the caller's shared state an analysis reads (and may keep for later ones).
    struct Seed {
        std::string KeyText;
        int SiteCode = 0;
        TextList PictureServers;
        std::string CtcServer, CncServer, Site8Referer, Site5PictureServer, Site5HostPrefix, PictureServerText;
    };

    const SharedState& m_caller;
    std::atomic<bool> m_abandoned{false};
    Seed m_seed;
    std::unique_ptr<SharedState> m_state;
    HttpClient m_client;
    bool m_telecom, m_rename;
    std::string m_saveFolder, m_user, m_password;
};
