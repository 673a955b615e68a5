// Keeps the site-login password: in the secret store when it answers, else for this session only.
#pragma once

#include <map>
#include <set>
#include <string>

class SecretStore;

// Texts are program texts (GBK); they are converted to UTF-8 for the secret store.
// The password never goes to a file.
class PasswordKeeper {
public:
    // `store` may be null (or become unavailable): passwords are then kept in memory only.
    explicit PasswordKeeper(SecretStore* store);

    // Keeps the password of uid for this session, and in the secret store when it answers; an empty
    // password also removes the stored one. Returns true when the secret store holds the value,
    // false when it lives in memory only. Setting an unchanged value asks the store nothing.
    // An empty uid is kept in memory only. Never throws.
    bool set(const std::string& uid, const std::string& password);
    // The password of uid: from memory, else from the secret store; empty when unknown.
    std::string get(const std::string& uid);

private:
    SecretStore* m_store;
    std::map<std::string, std::string> m_session;
    std::set<std::string> m_inStore; // uids whose session value the secret store also holds
};
