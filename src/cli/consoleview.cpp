// SPDX-License-Identifier: GPL-3.0-or-later
// The console view: the page client set up as the window sets up its own, Ctrl-C as its close.
#include "cli/consoleview.h"

#include "analysis/hosts.h"
#include "cli/interrupt.h"
#include "cli/output.h"
#include "platform/notifier.h"

#include <unistd.h>

ConsoleView::ConsoleView(Settings settings, std::function<std::string()> password)
    : m_settings(std::move(settings)), m_passwordSource(std::move(password))
{
    // One request per connection, as the window's page client.
    m_client.setHttp11(false);
    m_client.setConnectionHeader("close");
    m_client.setReadTimeoutMs(30000);
    m_client.setPump([this] { checkInterrupt(); });
    m_client.setFollowRedirects(false, 0);
    m_client.setContentType("text/html");
    m_client.setAccept("text/html, */*");
    m_client.setUserAgent(hosts::MakerUserAgent);
}

void ConsoleView::setProxy(const std::string& host, int port)
{
    m_client.setProxy(host, host.empty() ? 0 : port);
}

bool ConsoleView::checkInterrupt()
{
    if (!Interrupted())
        return false;
    // The window's stop command; set again at every check, since each operation that begins
    // clears it.
    if (!m_state.StopRequested.exchange(true))
        m_client.disconnect();
    return true;
}

void ConsoleView::clearChapterList()
{
    PlainView::clearChapterList();
    m_ticks.clear();
}

void ConsoleView::showChapters(const TextList& names)
{
    PlainView::showChapters(names);
    m_ticks.assign(names.size(), false);
}

void ConsoleView::clearTicks()
{
    m_ticks.assign(static_cast<size_t>(chapterCount()), false);
}

std::string ConsoleView::loginPassword() const
{
    // Asked at the first analysis rather than at start: the secret store may take a second to
    // answer, and most commands never need it.
    if (!m_password)
        m_password = m_settings.uid.empty() || !m_passwordSource ? std::string() : m_passwordSource();
    return *m_password;
}

void ConsoleView::chapterFailed(const std::string& chapter, const std::string& reason)
{
    PrintErr("inkreel-cli: chapter given up: " + chapter + ": " + reason);
}

void ConsoleView::selectFavorite(int index)
{
    if (!isatty(STDERR_FILENO) || index < 0 || index >= static_cast<int>(m_favoriteTitles.size()))
        return;
    PrintErr("checking " + std::to_string(m_favoriteTitles.size() - static_cast<size_t>(index)) + "/" +
             std::to_string(m_favoriteTitles.size()) + ": " + m_favoriteTitles[static_cast<size_t>(index)]);
}

void ConsoleView::newChaptersFound(const std::string& title, int count)
{
    notifier::Notify("Inkreel", INKREEL_APP_ID, Utf8(NewChaptersNotice(title, count)));
}
