// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the sample-site server of tests/sampleweb for a test process and talks to its control host.
#pragma once

#include <string>
#include <sys/types.h>

// The server is an HTTP proxy on 127.0.0.1:port() serving the invented hosts; point a client's
// proxy setting at it. It exits when this object stops it, and on its own when the test process
// ends in any way (it watches the pipe on its stdin).
class SampleWeb {
public:
    static constexpr const char* ControlHost = "control.inkreel.test";

    // Starts `python3 script`; throws std::runtime_error when it does not report its port.
    explicit SampleWeb(const std::string& script = INKREEL_SAMPLEWEB);
    ~SampleWeb();
    SampleWeb(const SampleWeb&) = delete;
    SampleWeb& operator=(const SampleWeb&) = delete;

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }

    // Body of http://control.inkreel.test<pathAndQuery>; throws std::runtime_error unless it
    // answers 200.
    std::string control(const std::string& pathAndQuery) const;
    // Every request per host, as JSON: {"host": {"connections": n, "requests": [{"method",
    // "path", "headers", "body" (POST only)}]}}.
    std::string log() const;
    // Forgets the log, the counters and the state set by set().
    void reset() const;
    // Stores key=value in the state the site modules read.
    void set(const std::string& key, const std::string& value) const;
    // Requests received for `host` since the last reset.
    int requests(const std::string& host) const;
    // The most requests to `host` that were being answered at one moment since the last reset.
    int peak(const std::string& host) const;
    // TCP connections that served `host` since the last reset (a kept-alive one counts once).
    int connections(const std::string& host) const;

    // Stops the server and waits for it; does nothing the second time.
    void stop();

private:
    pid_t m_pid = -1;
    int m_stdin = -1;  // write end of the server's stdin; closing it ends the server
    int m_stdout = -1;
    int m_port = 0;
};

// One server for the whole test process, started at first use and stopped at exit. Throws as
// SampleWeb's constructor does (and tries again at the next call).
SampleWeb& sampleWeb();
