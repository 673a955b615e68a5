// SPDX-License-Identifier: GPL-3.0-or-later
// What one transfer may cost: the memory a page body takes, the time a crawling server may hold us.
#pragma once

#include <chrono>
#include <cstdint>

// Largest page body held in memory, and the largest text the gunzip attempt inflates a body to.
inline constexpr std::int64_t kBodyCap = 64 * 1024 * 1024;

// A transfer that brings fewer bytes than this per second ...
inline constexpr std::int64_t kLowSpeedBytesPerSecond = 1024;
// ... for this long is given up.
inline constexpr std::chrono::milliseconds kLowSpeedTime{10000};

// Tells a transfer that crawls: the time since start() is cut into spans of at least `time`; a
// span that ends with fewer bytes than `bytesPerSecond` for each of its seconds is too slow.
class LowSpeedWatch {
public:
    using Clock = std::chrono::steady_clock;

    // A limit or a time of 0 or less: never too slow.
    LowSpeedWatch(std::int64_t bytesPerSecond, std::chrono::milliseconds time)
        : m_bytesPerSecond(bytesPerSecond), m_time(time)
    {
    }

    // Opens the first span at `now`; `bytes` is the count received so far.
    void start(Clock::time_point now, std::int64_t bytes)
    {
        m_started = true;
        m_since = now;
        m_bytes = bytes;
    }
    bool started() const { return m_started; }

    // True when the open span has lasted its time with too few bytes (`bytes` counts all received
    // so far); a span that lasted its time with enough of them closes and the next opens at `now`.
    bool tooSlow(Clock::time_point now, std::int64_t bytes)
    {
        if (!m_started || m_bytesPerSecond <= 0 || m_time.count() <= 0)
            return false;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_since);
        if (elapsed < m_time)
            return false;
        if ((bytes - m_bytes) * 1000 < m_bytesPerSecond * elapsed.count())
            return true;
        start(now, bytes);
        return false;
    }

private:
    std::int64_t m_bytesPerSecond;
    std::chrono::milliseconds m_time;
    bool m_started = false;
    Clock::time_point m_since;
    std::int64_t m_bytes = 0;
};
