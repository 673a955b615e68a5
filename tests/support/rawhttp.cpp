// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny blocking HTTP client over a raw socket, for talking to local test servers byte for byte.
#include "support/rawhttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace {

// ranges::equal returns false when the lengths differ, so a longer or shorter name never matches.
bool sameNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string hostOf(std::string_view url)
{
    auto start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const auto end = url.find('/', start);
    return std::string(url.substr(start, end == std::string_view::npos ? end : end - start));
}

} // namespace

// Walks `head` one CR LF line at a time. The status line has no colon and is skipped. Only leading
// spaces are stripped from the value; tabs are kept.
std::string RawResponse::header(std::string_view name) const
{
    std::string_view rest = head;
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        const auto line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || !sameNoCase(line.substr(0, colon), name))
            continue;
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        return std::string(value);
    }
    return {};
}

std::string rawRequestText(std::string_view method, std::string_view url, std::string_view version,
                           std::string_view extraHeaders, std::string_view body)
{
    std::string text = std::string(method) + " " + std::string(url) + " " + std::string(version) + "\r\n";
    // The Host header is always written, even when the URL has no host and it comes out empty.
    text += "Host: " + hostOf(url) + "\r\n";
    text += extraHeaders;
    // Content-Length is written only for a non-empty body, so an empty POST carries none.
    if (!body.empty())
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n";
    text += body;
    return text;
}

RawConnection::RawConnection(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        throw std::runtime_error("raw http: cannot create a socket");
    // The receive time-out makes a silent server turn recv() into an error, so fill() returns
    // false instead of blocking.
    timeval timeout{15, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        throw std::runtime_error("raw http: cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

RawConnection::~RawConnection()
{
    ::close(m_fd);
}

void RawConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            throw std::runtime_error("raw http: the server closed the connection while sending");
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

bool RawConnection::fill()
{
    char buffer[16384];
    const auto got = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    m_pending.append(buffer, static_cast<size_t>(got));
    return true;
}

// Bytes already in m_pending from an earlier read are used first, so back-to-back responses on one
// connection are split correctly.
RawResponse RawConnection::readResponse()
{
    RawResponse response;
    auto headEnd = m_pending.find("\r\n\r\n");
    while (headEnd == std::string::npos && fill())
        headEnd = m_pending.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return response;
    // `head` keeps the CR LF that ends the last header line but not the blank line. The status
    // follows the first space: "HTTP/1.1 206 Partial Content" gives 206.
    response.head = m_pending.substr(0, headEnd + 2);
    m_pending.erase(0, headEnd + 4);
    const auto space = response.head.find(' ');
    if (space != std::string::npos)
        response.status = std::atoi(response.head.c_str() + space + 1);

    const auto length = response.header("Content-Length");
    // Without a length, reading goes on until fill() fails, whether at the close, an error or the
    // 15 s time-out, and the result is marked complete in each case.
    if (length.empty()) { // the body runs to the close
        while (fill()) {
        }
        response.body = std::move(m_pending);
        m_pending.clear();
        response.complete = true;
        return response;
    }
    // std::stoul throws on a Content-Length that is not a number.
    const auto wanted = std::stoul(length);
    while (m_pending.size() < wanted && fill()) {
    }
    response.complete = m_pending.size() >= wanted;
    // A body cut short hands back only what arrived, and `complete` stays false.
    const auto taken = std::min<size_t>(wanted, m_pending.size());
    response.body = m_pending.substr(0, taken);
    m_pending.erase(0, taken);
    return response;
}

// Buffered bytes or no activity within 5 s return false. MSG_PEEK leaves any real data unread. A
// zero-byte read means the peer sent end of file.
bool RawConnection::peerClosed()
{
    pollfd watch{m_fd, POLLIN, 0};
    if (!m_pending.empty() || ::poll(&watch, 1, 5000) <= 0)
        return false;
    char byte;
    return ::recv(m_fd, &byte, 1, MSG_PEEK) == 0;
}

// The connection is closed when this returns, so any later bytes on it are lost.
RawResponse rawExchange(int port, std::string_view request)
{
    RawConnection connection(port);
    connection.send(request);
    return connection.readResponse();
}
