// SPDX-License-Identifier: GPL-3.0-or-later
// Calls to aria2's JSON-RPC interface: the download manager other programs hand links to on Linux.
#pragma once

#include "text/errors.h"

#include <functional>
#include <string>
#include <vector>

// Why aria2 did not take a call: it did not answer, refused the secret, or rejected the call.
// The message never holds the secret.
struct Aria2Error : InkreelError {
    using InkreelError::InkreelError;
};

// Where aria2 listens for JSON-RPC when nothing else is set.
inline constexpr const char* kAria2DefaultAddress = "http://127.0.0.1:6800/jsonrpc";

// Where and how to reach aria2. Texts are UTF-8.
struct Aria2Endpoint {
    std::string address = kAria2DefaultAddress;
    std::string secret;     // aria2's --rpc-secret; "" when it has none
    int timeoutMs = 10000;  // longest a whole call may take, from sending it to its answer's last byte
    // Runs every few milliseconds while a call waits; whatever it throws ends the call and
    // reaches the caller as it was thrown.
    std::function<void()> pump;
};

// One download for aria2.addUri. Texts are UTF-8.
struct Aria2Download {
    std::string uri;
    std::string dir;                  // "" leaves aria2's own
    std::string out;                  // "" lets aria2 name the file
    std::vector<std::string> headers; // "Name: value" lines sent with every request of it
    std::string allProxy;             // "" leaves aria2's own
};

namespace aria2 {

// Calls aria2.getVersion and returns aria2's version text. Throws Aria2Error with the reason when
// aria2 does not answer, refuses the secret or answers with something else.
std::string GetVersion(const Aria2Endpoint& endpoint);

// Hands aria2 every download in one system.multicall of aria2.addUri, in order. Does nothing for
// an empty list. Throws Aria2Error when aria2 does not answer or refuses the secret, and when it
// rejects any download of the batch (the message says how many and why the first was rejected;
// the others stay queued in aria2).
void AddUris(const Aria2Endpoint& endpoint, const std::vector<Aria2Download>& downloads);

} // namespace aria2
