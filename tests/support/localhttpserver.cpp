// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted HTTP server on 127.0.0.1 for client tests.
#include "localhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

// Compares two header names ignoring ASCII case. The sizes are checked first, so std::equal never
// reads past the end of `b`. Each char is cast to unsigned char before std::tolower, so bytes
// above 127 are passed as valid arguments.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Value of a "Name: value" line of that name, or false.
bool valueOf(const std::string& line, std::string_view name, std::string& value)
{
    // Only the text before the first colon is compared, so "Name : v" (a space before the colon)
    // does not match "Name". Spaces and tabs after the colon are skipped and trailing ones are
    // kept, so "Content-Length:  12" yields "12". A line "X:" yields "" and still returns true.
    size_t colon = line.find(':');
    if (colon == std::string::npos || !sameName(std::string_view(line).substr(0, colon), name))
        return false;
    size_t start = line.find_first_not_of(" \t", colon + 1);
    value = start == std::string::npos ? std::string() : line.substr(start);
    return true;
}

bool sendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// The first matching line wins. An absent header and one present with an empty value both give "",
// so use headerCount() to tell them apart.
std::string LocalHttpServer::Request::header(std::string_view name) const
{
    std::string value;
    for (const auto& line : headerLines)
        if (valueOf(line, name, value))
            return value;
    return {};
}

// Every matching line counts, so a header sent twice gives 2.
int LocalHttpServer::Request::headerCount(std::string_view name) const
{
    std::string value;
    return static_cast<int>(std::count_if(headerLines.begin(), headerLines.end(),
                                          [&](const std::string& line) { return valueOf(line, name, value); }));
}

// Port 0 lets the kernel pick a free port, and getsockname() reads the chosen one back into
// `address`. The accept thread starts only after m_listener and m_port are set, because
// acceptLoop() uses the listener at once.
LocalHttpServer::LocalHttpServer(Handler handler) : m_handler(std::move(handler))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

// The order matters. m_stop is set and the open sockets are shut down under m_lock, so each worker
// blocked in recv() returns. notify_all() wakes any waitOrStop(). Shutting down the listener wakes
// accept4(). The acceptor is joined before the workers, so no new thread is added to m_workers
// while they are being joined.
LocalHttpServer::~LocalHttpServer()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        for (int fd : m_openSockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listener);
    for (auto& worker : m_workers)
        worker.join();
}

std::string LocalHttpServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

// Returns false when the time runs out first. serve() raises the count under m_lock and then
// notifies, so the predicate cannot miss an increment.
bool LocalHttpServer::waitClosedByClient(int count, int ms)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return m_closedByClient >= count; });
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

// Content-Length always comes from body.size(), and the extra lines follow it unchanged. A 404
// with body "no" gives "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno".
LocalHttpServer::Reply LocalHttpServer::response(int status, std::string_view body,
                                                 const std::vector<std::string>& headers)
{
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    for (const auto& line : headers)
        bytes += line + "\r\n";
    bytes += "\r\n";
    bytes += body;
    return Reply{bytes};
}

// A failed accept4() is retried unless the server is stopping. m_stop is checked again under
// m_lock, because the destructor shuts down sockets under the same lock. A socket accepted during
// that pass is closed here and never gets a worker that would outlive the shutdown. Connection
// numbers start at 1.
void LocalHttpServer::acceptLoop()
{
    while (!m_stop) {
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (m_stop)
                return;
            continue;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop) {
            ::close(fd);
            return;
        }
        int number = ++m_connections;
        m_openSockets.push_back(fd);
        m_workers.emplace_back([this, fd, number] { serve(fd, number); });
    }
}

// Returns true when the whole wait passed, and false as soon as the server stops, so callers give
// up the connection.
bool LocalHttpServer::waitOrStop(int ms)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return !m_changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return m_stop.load(); });
}

// Loops once per request on the same connection: read a head up to the blank line, parse it, read
// a body by Content-Length, record the request, ask the handler, write the reply and any later
// pieces, then decide whether to keep the connection.
void LocalHttpServer::serve(int fd, int number)
{
    std::string pending;
    bool clientClosed = false;
    // A recv() result of 0 is an orderly end of input and sets clientClosed. An error, including
    // the read after the destructor's shutdown, leaves it false.
    auto readMore = [&]() {
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            clientClosed = n == 0;
            return false;
        }
        pending.append(buffer, static_cast<size_t>(n));
        return true;
    };

    for (;;) {
        size_t end;
        // Bytes after the blank line stay in `pending`, so pipelined requests are served in turn.
        while ((end = pending.find("\r\n\r\n")) == std::string::npos)
            if (!readMore())
                goto done;
        Request request;
        request.connection = number;
        {
            std::string head = pending.substr(0, end);
            pending.erase(0, end + 4);
            size_t lineEnd = head.find("\r\n");
            std::string first = head.substr(0, lineEnd);
            // The request line is split at its first and last space. For "GET /x HTTP/1.1", a=3
            // and b=6 give method "GET", target "/x" and version "HTTP/1.1".
            size_t a = first.find(' ');
            size_t b = first.rfind(' ');
            request.method = first.substr(0, a);
            request.target = first.substr(a + 1, b - a - 1);
            request.version = first.substr(b + 1);
            // Each line after the request line becomes one header line. The last one has no CR LF
            // after it, because the head was cut before the blank line, so it runs to the end of
            // `head`.
            while (lineEnd != std::string::npos) {
                size_t start = lineEnd + 2;
                lineEnd = head.find("\r\n", start);
                request.headerLines.push_back(head.substr(start, lineEnd == std::string::npos ? lineEnd : lineEnd - start));
            }
        }
        // A missing or non-numeric Content-Length parses as 0, so no body is read.
        size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
        while (pending.size() < length)
            if (!readMore())
                goto done;
        request.body = pending.substr(0, length);
        pending.erase(0, length);
        {
            // The request is recorded before the handler runs, so requests() shows it while a
            // delayed reply is still pending.
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(request);
        }

        Reply reply = m_handler(request);
        // A delay cut short by the destructor ends the connection without writing anything.
        if (reply.delayMs > 0 && !waitOrStop(reply.delayMs))
            goto done;
        if (!sendAll(fd, reply.bytes))
            goto done;
        for (const auto& [ms, bytes] : reply.later)
            if (!waitOrStop(ms) || !sendAll(fd, bytes))
                goto done;
        std::string connection = request.header("Connection");
        // HTTP/1.1 keeps the connection unless "Connection: close" is sent; other versions keep it
        // only with "keep-alive". The whole value is compared, so "close, x" does not count as
        // close.
        bool keep = request.version == "HTTP/1.1" ? !sameName(connection, "close") : sameName(connection, "keep-alive");
        if (reply.close || !keep)
            goto done;
    }
done:
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The fd leaves m_openSockets before close() and under m_lock. This way the destructor
        // never shuts down a descriptor number the system has already reused.
        m_openSockets.erase(std::find(m_openSockets.begin(), m_openSockets.end(), fd));
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (clientClosed)
            ++m_closedByClient;
    }
    // Wakes waitClosedByClient() to recheck the closed count.
    m_changed.notify_all();
}
