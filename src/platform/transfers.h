// SPDX-License-Identifier: GPL-3.0-or-later
// Many GET transfers at once on one thread, over libcurl's multi interface.
#pragma once

#include "platform/transferlimits.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Runs GET requests side by side on the thread that calls run(). Connections are kept alive
// across requests and shared by them, at most `hostConnections` to one host (name and port; the
// proxy's when one is set). A request fails, as the download client's do, on any status but 2xx,
// on a redirect it may not follow, when nothing arrives for the read time-out (counted from the
// moment it can be sent), and when it crawls (below kLowSpeedBytesPerSecond for its low-speed
// time from its first byte).
class Transfers {
public:
    using Clock = std::chrono::steady_clock;

    struct Request {
        std::string url;
        std::vector<std::string> headers; // "Name: value" lines; values lose CR and LF
        int redirects = 0;                // followed at most; 0: none
        std::string proxyHost;            // "" for none
        int proxyPort = 0;
        int readTimeoutMs = 30000;
        std::chrono::milliseconds lowSpeedTime = kLowSpeedTime;
    };

    // Gets the 2xx body of one request, on the thread that runs the transfers.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        // The 2xx response begins: its status, Content-Length (-1 when none) and Content-Range ("").
        virtual void begin(int status, std::int64_t length, const std::string& range) = 0;
        // A piece of its body. Whatever it throws fails the transfer with writeFailed.
        virtual void body(std::string_view piece) = 0;
    };

    struct Result {
        bool ok = false;          // a 2xx answer came whole
        bool writeFailed = false; // the receiver threw
        bool begun = false;       // a 2xx body began
        int status = -1;          // of the last answer; -1 when none came
        std::int64_t length = -1; // Content-Length of the 2xx answer
        std::int64_t received = 0; // bytes of its body
        std::string error;        // why it failed
    };
    using Id = std::uint64_t;
    struct Ended {
        Id id;
        Result result;
    };

    explicit Transfers(int hostConnections = 4);
    ~Transfers();
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    // Starts a request whose body goes to `receiver`, which must live until it ends.
    Id start(const Request& request, Receiver& receiver);
    // Drives the transfers until at least one ends, `wait` passes or wakeup() is called; returns
    // the ones that ended.
    std::vector<Ended> run(std::chrono::milliseconds wait);
    // Ends every transfer at once, without a result.
    void cancelAll();
    // Sends what the started transfers have to send, without waiting for anything.
    void send();
    // Makes a waiting run() return; safe from any thread.
    void wakeup();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
