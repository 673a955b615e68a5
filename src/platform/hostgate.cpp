// SPDX-License-Identifier: GPL-3.0-or-later
// The per-host gate of parallel checks.
#include "platform/hostgate.h"

#include "text/asciicase.h"

#include <chrono>

// Waits in 10 ms slices rather than for a notify alone, so `waiting` runs even when no leave()
// comes, and the loop checks the host again after every wake.
void HostGate::enter(const std::string& host, const std::function<void()>& waiting)
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (m_held.count(host)) {
        m_freed.wait_for(guard, std::chrono::milliseconds(10));
        if (waiting && m_held.count(host)) {
            // The lock is dropped while `waiting` runs, so its work and other threads' enter() and
            // leave() are not blocked. If it throws, the unlocked guard is destroyed and the host
            // is not held.
            guard.unlock();
            waiting();
            guard.lock();
        }
    }
    m_held.insert(host);
}

void HostGate::leave(const std::string& host)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_held.erase(host);
    }
    m_freed.notify_all();
}

std::string HostOfUrl(const std::string& url)
{
    const size_t scheme = url.find("://");
    size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", begin);
    if (end == std::string::npos)
        end = url.size();
    const size_t at = url.rfind('@', end);
    if (at != std::string::npos && at >= begin)
        begin = at + 1;
    std::string host = url.substr(begin, end - begin);
    const size_t colon = host.rfind(':');
    // A host holding ']' is left whole, so the colons of a bracketed IPv6 literal are not cut.
    if (colon != std::string::npos && host.find(']') == std::string::npos)
        host.resize(colon);
    return AsciiLower(host);
}
