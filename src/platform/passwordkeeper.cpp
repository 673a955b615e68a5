// SPDX-License-Identifier: GPL-3.0-or-later
// The session's password keeper in front of the secret store.
#include "platform/passwordkeeper.h"

#include "text/codepage.h"
#include "platform/secretstore.h"

PasswordKeeper::PasswordKeeper(SecretStore* store, SecretKind kind) : m_store(store), m_kind(kind) {}

bool PasswordKeeper::set(const std::string& uid, const std::string& password)
{
    auto known = m_session.find(uid);
    // An unchanged password asks the store nothing, but only while m_inStore says the store
    // already holds it; otherwise it is written again.
    if (known != m_session.end() && known->second == password && m_inStore.count(uid))
        return true;
    m_session[uid] = password;
    // Unmarked before the store is tried, so a failed or skipped store leaves the uid as
    // memory-only.
    m_inStore.erase(uid);
    if (uid.empty() || !m_store || !m_store->available())
        return false;
    const std::string name = codepage::GbkToUtf8(uid);
    // An empty password removes the stored secret instead of storing an empty one.
    bool kept = password.empty() ? m_store->clear(name, m_kind)
                                 : m_store->store(name, codepage::GbkToUtf8(password), m_kind);
    if (kept)
        m_inStore.insert(uid);
    return kept;
}

std::string PasswordKeeper::get(const std::string& uid)
{
    if (auto known = m_session.find(uid); known != m_session.end())
        return known->second;
    if (uid.empty() || !m_store || !m_store->available())
        return "";
    std::optional<std::string> stored = m_store->lookup(codepage::GbkToUtf8(uid), m_kind);
    // A store that stopped answering during the lookup caches nothing, so a later get asks again.
    if (!m_store->available())
        return "";
    std::string password = stored ? codepage::Utf8ToGbk(*stored) : "";
    m_session[uid] = password;
    // Marked as held even when the store had nothing, since "" then matches the store's state.
    m_inStore.insert(uid);
    return password;
}
