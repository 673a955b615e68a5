// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted HTTP server on 127.0.0.1 for client tests: counts connections and records requests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Listens on a free port from construction to destruction. Each connection is served on a thread
// of its own and kept open between requests unless the request or the reply asks to close it.
// A request in absolute form ("GET http://host/x HTTP/1.1") is answered like any other, so the
// server stands in for an HTTP proxy too.
class LocalHttpServer {
public:
    struct Request {
        int connection = 0;      // 1-based number of the TCP connection it came on
        std::string method;
        std::string target;      // as sent: "/x", or "http://host/x" through a proxy
        std::string version;     // "HTTP/1.0" or "HTTP/1.1"
        std::vector<std::string> headerLines; // "Name: value", as received
        std::string body;

        // Value of the first header of that name ("" when absent); count of headers of that name.
        std::string header(std::string_view name) const;
        int headerCount(std::string_view name) const;
    };

    struct Reply {
        std::string bytes;   // written as they are
        int delayMs = 0;     // wait before writing; cut short when the server stops
        bool close = false;  // close the connection after writing
        // Further pieces, each written after its own wait (ms) once `bytes` are out.
        std::vector<std::pair<int, std::string>> later = {};
    };

    using Handler = std::function<Reply(const Request&)>;

    // Throws std::runtime_error when no listening socket can be opened.
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;
    int connections() const { return m_connections.load(); }
    // Connections the client has closed (seen as end of input).
    int closedByClient() const { return m_closedByClient.load(); }
    // Waits up to `ms` until at least `count` connections were closed by the client.
    bool waitClosedByClient(int count, int ms);
    std::vector<Request> requests() const;

    // A complete response with Content-Length; `headers` are extra "Name: value" lines.
    static Reply response(int status, std::string_view body, const std::vector<std::string>& headers = {});

private:
    void acceptLoop();
    void serve(int fd, int number);
    bool waitOrStop(int ms);

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_closedByClient{0};
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Request> m_requests;
    std::vector<int> m_openSockets;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};
