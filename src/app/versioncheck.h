// SPDX-License-Identifier: GPL-3.0-or-later
// The new-version check: one GET of the update page on a thread of its own, with its own client.
#pragma once

#include "platform/httpclient.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class VersionCheck {
public:
    struct Setup {
        std::string url;
        std::string userAgent;
        std::string proxyHost; // empty: no proxy
        int proxyPort = 0;
    };

    // Starts the check at once. onNewVersion runs on the check's thread, only when the answer
    // is exactly "1"; every failure is swallowed.
    VersionCheck(Setup setup, std::function<void()> onNewVersion);
    // Stops the check (a waiting request fails at once) and joins the thread.
    ~VersionCheck();
    VersionCheck(const VersionCheck&) = delete;
    VersionCheck& operator=(const VersionCheck&) = delete;

    // Same as the destructor; safe to call more than once.
    void stop();
    bool finished() const { return m_finished; }

    static constexpr int ReadTimeoutMs = 50000;

private:
    void run(const std::string& url);

    HttpClient m_client;
    std::function<void()> m_onNewVersion;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};
