// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP client over libcurl, used as the page client and as the download client.
#pragma once

#include "platform/transferlimits.h"
#include "text/errors.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Behaviour the scrapers rely on:
// - a failed request throws HttpError (status of the response, or -1 when none came: no
//   connection, read time-out, abort, a body broken off, refused as too large or too slow);
// - the status and header lines of the last response are those of the request just made: one
//   that got no response leaves status -1 and no header lines, never an earlier answer's;
// - any status other than 2xx fails, and so does a redirect while following is off
//   (its Location stays readable through responseHeader());
// - the body of an error response is not delivered; an empty body leaves the caller's body
//   as it was; a transfer broken off midway leaves the part received in the body; a body above
//   the cap is not delivered at all;
// - HTTP/1.0 with "Connection: close" closes the connection after every request; HTTP/1.1
//   keep-alive reuses one connection;
// - while a request waits, the pump callback runs every few milliseconds; disconnect(), from the
//   pump or from another thread, makes the waiting request fail at once.
class HostGate;

class HttpClient {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    struct Progress {
        std::function<void(std::int64_t expected)> workBegin; // expected length, -1 unknown
        std::function<void(std::int64_t received)> work;      // bytes received so far
        std::function<void()> workEnd;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Request settings. Header values lose any CR and LF.
    void setHttp11(bool on);
    bool http11() const;
    void setConnectionHeader(const std::string& value); // "" = not sent
    std::string connectionHeader() const;
    void setUserAgent(const std::string& value);
    std::string userAgent() const;
    void setReferer(const std::string& value);
    std::string referer() const;
    void setAccept(const std::string& value);
    std::string accept() const;
    void setContentType(const std::string& value);
    std::string contentType() const;
    void setRange(const std::string& value); // e.g. "bytes=99-"; "" = not sent
    // Extra "Name: value" lines sent with every request.
    void setCustomHeaders(const std::vector<std::string>& lines);
    std::vector<std::string> customHeaders() const;
    void clearCustomHeaders();

    void setFollowRedirects(bool on, int maximum);
    bool followRedirects() const;
    int redirectMaximum() const;
    // Counts from the moment the request can be sent, then from the last byte received; 0 or less
    // waits without limit. Establishing the connection has a limit of its own of 15 s.
    void setReadTimeoutMs(int ms);
    int readTimeoutMs() const;
    // Largest 2xx body get() and post() gather in memory (kBodyCap unless set; 0 or less: no
    // limit). A body that announces more in its Content-Length fails the request before it is
    // read, one that brings more fails it as soon as it passes the cap; both with
    // PageTooLargeError (an HttpError with status -1).
    // Streamed bodies are not limited: their sink decides what to keep.
    void setBodyCap(std::int64_t bytes);
    std::int64_t bodyCap() const;
    // A response that, from its first byte on, brings fewer than `bytesPerSecond` bytes a second
    // for `time` fails like a broken-off transfer (kLowSpeedBytesPerSecond for kLowSpeedTime unless
    // set; either 0 or less: no limit). The wait for the first byte is the read time-out's alone.
    void setLowSpeedLimit(std::int64_t bytesPerSecond, std::chrono::milliseconds time);
    // Empty host: no proxy.
    void setProxy(const std::string& host, int port);
    std::string proxyHost() const;
    int proxyPort() const;

    // Called every few milliseconds while a request waits (on the requesting thread). Whatever it
    // throws ends the request and reaches the caller.
    void setPump(std::function<void()> pump);
    // Events of a 2xx response body, on the requesting thread: workBegin with its Content-Length
    // (a range answer announces the remaining length), work after every piece, workEnd when the
    // transfer ends, well or not. Whatever they throw ends the request and reaches the caller.
    void setProgress(Progress progress);
    // Every request first waits (pumping) until no other client of `gate` is requesting the same
    // host, and holds the host until it ends; nullptr (the default): no gate. The gate must outlive
    // the client's requests.
    void setHostGate(HostGate* gate);

    // GET; the body replaces `body` when it is not empty. Throws HttpError on failure.
    void get(const std::string& url, std::string& body);
    // GET streaming the body to `sink` as it arrives (error bodies are not passed on).
    void get(const std::string& url, const std::function<void(std::string_view)>& sink);
    // POST of form fields as application/x-www-form-urlencoded, names repeated in order; names
    // and values are form-encoded (letters, digits and "*-._" kept, space as "+", others "%XX").
    // The body follows the rules of get().
    void post(const std::string& url, const FormFields& fields, std::string& body);
    // POST of `data` as it stands, sent as `contentType` (a JSON-RPC call, for one). The body
    // follows the rules of get().
    void postData(const std::string& url, const std::string& contentType, const std::string& data,
                  std::string& body);

    // Status of the last request's response; -1 before any request and when it got none.
    int lastStatus() const;
    // Raw header lines of the last request's response (status line first, no CR LF); none when
    // it got none.
    std::vector<std::string> responseHeaderLines() const;
    // Value of the first header of that name in the last response ("" when absent).
    std::string responseHeader(const std::string& name) const;

    // True while a connection of this client is open (the server has not closed it).
    bool connected() const;
    // Closes the connection; a request waiting on it fails at once. Safe from any thread.
    void disconnect();

    // The client's URL encoder: keeps the address readable, escapes what may not stand in a URL.
    // Scheme and host (up to the first "/" or "?" after "://") stay as they are. In the path,
    // bytes up to 0x20, 0x7F and above, and "#", "%", "*", "+", "<", ">" become "%XX" (upper-case
    // hex). After the first "?", a space becomes "+", letters, digits and the characters a query
    // may hold ("-._~!$&'()*+,;=:@/?") stay, every other byte becomes "%XX". Everywhere a "%"
    // that already starts "%XX" stays, so an encoded address is not encoded twice. Never fails.
    static std::string encodeUrl(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
