// SPDX-License-Identifier: GPL-3.0-or-later
// The new-version check: one GET of the update page on a thread of its own, with its own client.
#include "versioncheck.h"

VersionCheck::VersionCheck(Setup setup, std::function<void()> onNewVersion)
    : m_onNewVersion(std::move(onNewVersion))
{
    m_client.setReadTimeoutMs(ReadTimeoutMs);
    m_client.setUserAgent(setup.userAgent);
    m_client.setProxy(setup.proxyHost, setup.proxyPort);
    // A stop request that comes before the request starts waiting is picked up here.
    m_client.setPump([this] {
        if (m_stop)
            m_client.disconnect();
    });
    m_thread = std::thread([this, url = std::move(setup.url)] { run(url); });
}

VersionCheck::~VersionCheck()
{
    stop();
}

void VersionCheck::stop()
{
    m_stop = true;
    m_client.disconnect();
    if (m_thread.joinable())
        m_thread.join();
}

void VersionCheck::run(const std::string& url)
{
    try {
        std::string body;
        if (!m_stop)
            m_client.get(url, body);
        // Only this exact answer counts; "1" with a line break after it does not.
        if (body == "1" && !m_stop)
            m_onNewVersion();
    } catch (...) {
        // The check never reports a failure.
    }
    m_finished = true;
}
