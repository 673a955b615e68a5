// SPDX-License-Identifier: GPL-3.0-or-later
// A check's own context, set up from the caller's view.
#include "favorites/checkcontext.h"

#include "platform/hostgate.h"

CheckContext::CheckContext(MainView& caller, const std::string& password, HostGate& gate)
    : m_caller(caller.state()), m_telecom(caller.telecomLine()), m_rename(caller.renameOn()),
      m_saveFolder(caller.saveFolder()), m_user(caller.loginUser()), m_password(password)
{
    const SharedState& from = caller.state();
    m_seed = {from.KeyText,   from.SiteCode,     from.PictureServers,     from.CtcServer,        from.CncServer,
              from.Site8Referer, from.Site5PictureServer, from.Site5HostPrefix, from.PictureServerText};
    startComic("");

    const HttpClient& page = caller.pageClient();
    m_client.setHttp11(page.http11());
    m_client.setConnectionHeader(page.connectionHeader());
    m_client.setUserAgent(page.userAgent());
    m_client.setReferer(page.referer());
    m_client.setAccept(page.accept());
    m_client.setContentType(page.contentType());
    m_client.setFollowRedirects(page.followRedirects(), page.redirectMaximum());
    m_client.setReadTimeoutMs(page.readTimeoutMs());
    m_client.setProxy(page.proxyHost(), page.proxyPort());
    m_client.setHostGate(&gate);
    m_client.setPump([this] { follow(); });
}

void CheckContext::startComic(const std::string& address)
{
    // A fresh state and matcher for every comic, so that no comic's result depends on which
    // comics this worker checked before.
    m_state = std::make_unique<SharedState>();
    m_state->KeyText = m_seed.KeyText;
    m_state->SiteCode = m_seed.SiteCode;
    m_state->PictureServers = m_seed.PictureServers;
    m_state->CtcServer = m_seed.CtcServer;
    m_state->CncServer = m_seed.CncServer;
    m_state->Site8Referer = m_seed.Site8Referer;
    m_state->Site5PictureServer = m_seed.Site5PictureServer;
    m_state->Site5HostPrefix = m_seed.Site5HostPrefix;
    m_state->PictureServerText = m_seed.PictureServerText;
    setUrlText(address);
    setTitle("");
    setInfo("");
    setUpdate("");
    clearChapterList();
}

bool CheckContext::follow()
{
    const bool closing = m_caller.CancelFlag || m_abandoned;
    const bool stopping = m_caller.StopRequested;
    if (closing)
        m_state->CancelFlag = true;
    // Set again whenever asked: each analysis that begins clears it.
    if (stopping)
        m_state->StopRequested = true;
    // Every time, not once: a request that began after the first break-off (one that waited for
    // its host meanwhile) must end too.
    if (closing || stopping)
        m_client.disconnect();
    return closing || stopping;
}

void CheckContext::abandon()
{
    m_abandoned = true;
    m_client.disconnect();
}
