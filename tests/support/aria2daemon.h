// SPDX-License-Identifier: GPL-3.0-or-later
// A real aria2c for a test: JSON-RPC on 127.0.0.1 at a free port, kept away from every other address.
#pragma once

#include "support/tempfolder.h"

#include <string>
#include <sys/types.h>

class Aria2Daemon {
public:
    // Starts aria2c with its RPC interface on a free port of 127.0.0.1 and `secret` ("" for none),
    // without DHT, peer discovery, torrents or IPv6. A download that brings no proxy of its own is
    // sent to a closed local port and fails, so nothing ever leaves this machine. aria2c ends with
    // the test process in any case. Throws std::runtime_error when it does not start listening.
    explicit Aria2Daemon(const std::string& secret);
    ~Aria2Daemon();
    Aria2Daemon(const Aria2Daemon&) = delete;
    Aria2Daemon& operator=(const Aria2Daemon&) = delete;

    // "http://127.0.0.1:<port>/jsonrpc"
    std::string rpcAddress() const;
    // Stops aria2c and waits for it; does nothing the second time.
    void stop();

private:
    TempFolder m_defaultDir; // where a download without a folder of its own would go
    pid_t m_pid = -1;
    int m_port = 0;
};

// A port of 127.0.0.1 nobody listens on (free at the time of the call).
int FreeLocalPort();
