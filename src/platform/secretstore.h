// SPDX-License-Identifier: GPL-3.0-or-later
// The site-login password and the aria2 RPC secret in the desktop's secret store (the Secret
// Service, through libsecret).
#pragma once

#include <chrono>
#include <optional>
#include <string>

// The kinds of secret kept, each under a schema of its own so that their keys never meet:
// site logins under "test.inkreel.Login" with the attribute "uid", aria2 RPC secrets under
// "test.inkreel.Aria2Rpc" with the attribute "address" (the RPC address they belong to).
enum class SecretKind { SiteLogin, Aria2Rpc };

// Every call waits on
// the service for at most the deadline given (about a second), so a missing or hanging secret
// service can never hold up the window for long. A store made where no session bus is there is
// unavailable from the start and never asks for one: libsecret would otherwise autolaunch a bus
// (and a keyring daemon on it) that outlives the program.
// The first call that fails or runs out of time makes the store unavailable for the rest of the
// session: later calls give up at once. Texts are UTF-8. Nothing here logs a password.
// Use it from one thread at a time.
class SecretStore {
public:
    explicit SecretStore(std::chrono::milliseconds deadline = std::chrono::milliseconds(1000));
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // False without a session bus, and once a call failed or ran out of time.
    bool available() const { return m_available; }
    // Why the store became unavailable (no password in it); empty while available.
    const std::string& lastError() const { return m_lastError; }

    // Stores the password of uid (the key of its kind), replacing an older one. False when the
    // store did not take it.
    bool store(const std::string& uid, const std::string& password, SecretKind kind = SecretKind::SiteLogin);
    // The password stored for uid; nothing when none is stored or the store did not answer
    // (available() tells the two apart).
    std::optional<std::string> lookup(const std::string& uid, SecretKind kind = SecretKind::SiteLogin);
    // Removes the password of uid (nothing stored is fine). False when the store did not answer.
    bool clear(const std::string& uid, SecretKind kind = SecretKind::SiteLogin);

private:
    void fail(const std::string& why);

    std::chrono::milliseconds m_deadline;
    bool m_available = true;
    std::string m_lastError;
};
