// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a secret of one kind (the site-login password, the aria2 RPC secret): in the secret store
// when it answers, else for this session only.
#pragma once

#include "platform/secretstore.h"

#include <map>
#include <set>
#include <string>

// Texts are program texts (GBK); they are converted to UTF-8 for the secret store.
// The password never goes to a file.
class PasswordKeeper {
public:
    // `store` may be null (or become unavailable): passwords are then kept in memory only.
    // Secrets are kept as `kind`, keyed by uid (the RPC address for aria2 secrets).
    explicit PasswordKeeper(SecretStore* store, SecretKind kind = SecretKind::SiteLogin);

    // Keeps the password of uid for this session, and in the secret store when it answers; an empty
    // password also removes the stored one. Returns true when the secret store holds the value,
    // false when it lives in memory only. Setting an unchanged value asks the store nothing.
    // An empty uid is kept in memory only. Never throws.
    bool set(const std::string& uid, const std::string& password);
    // The password of uid: from memory, else from the secret store; empty when unknown.
    std::string get(const std::string& uid);

private:
    SecretStore* m_store;
    SecretKind m_kind;
    std::map<std::string, std::string> m_session;
    std::set<std::string> m_inStore; // uids whose session value the secret store also holds
};
