// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny blocking HTTP client over a raw socket, for talking to local test servers byte for byte.
#pragma once

#include <string>
#include <string_view>

struct RawResponse {
    int status = 0;        // 0 when no status line arrived
    std::string head;      // status line and header lines, each ending in CR LF
    std::string body;      // what arrived of the body
    bool complete = false; // the body reached its Content-Length (or the close, when it had none)

    // Value of the first header line called `name` (any case); "" when there is none.
    std::string header(std::string_view name) const;
};

// Request text for an absolute URL: "<method> <url> <version>", Host from the URL, then
// `extraHeaders` (each line ending in CR LF), a Content-Length when there is a body, and the body.
std::string rawRequestText(std::string_view method, std::string_view url, std::string_view version,
                           std::string_view extraHeaders = {}, std::string_view body = {});

// One TCP connection to 127.0.0.1. Reads give up after 15 s, so a silent server cannot hang a test.
class RawConnection {
public:
    // Connects; throws std::runtime_error when nothing listens on `port`.
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends the bytes as they are; throws std::runtime_error when the peer is gone.
    void send(std::string_view bytes);
    // Reads one response: the body by its Content-Length, or up to the close without one.
    // A response cut short comes back with complete == false; nothing at all, with status 0.
    RawResponse readResponse();
    // True when the peer has closed its side and nothing more is waiting to be read.
    bool peerClosed();

private:
    bool fill(); // reads more into m_pending; false at the close, an error or the time-out
    int m_fd = -1;
    std::string m_pending;
};

// Sends `request` on a new connection and reads one response.
RawResponse rawExchange(int port, std::string_view request);
