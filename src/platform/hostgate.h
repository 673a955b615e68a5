// SPDX-License-Identifier: GPL-3.0-or-later
// One request to a host at a time, across the page clients of checks that run side by side.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>

class HostGate {
public:
    // Waits until no other holder has `host`, then holds it. `waiting` runs every few milliseconds
    // meanwhile (on the caller's thread); whatever it throws ends the wait without holding.
    void enter(const std::string& host, const std::function<void()>& waiting);
    // Lets the next waiter for `host` in.
    void leave(const std::string& host);

private:
    std::mutex m_lock;
    std::condition_variable m_freed;
    std::set<std::string> m_held;
};

// The host of an address, lower-cased, without user or port ("" when there is none).
std::string HostOfUrl(const std::string& url);
