// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP client over the libcurl multi interface, so a waiting request can pump messages and be aborted.
#include "platform/httpclient.h"

#include "platform/curlsetup.h"
#include "platform/hostgate.h"

#include "text/asciicase.h"
#include "text/hexdigit.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The longest a poll sleeps, so abort, time-out and slowness checks run at least this often.
constexpr int kPollMs = 10;
constexpr auto kPumpEvery = std::chrono::milliseconds(10);

// Holds the gate's host for one request, when the client has a gate.
class GateHold {
public:
    // If enter() throws (from `waiting`), the constructor throws, no destructor runs, and leave()
    // is never called for a host that was not held.
    GateHold(HostGate* gate, std::string host, const std::function<void()>& waiting)
        : m_gate(gate), m_host(std::move(host))
    {
        if (m_gate)
            m_gate->enter(m_host, waiting);
    }
    ~GateHold()
    {
        if (m_gate)
            m_gate->leave(m_host);
    }
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;

private:
    HostGate* m_gate;
    std::string m_host;
};
void appendEscaped(std::string& out, unsigned char c)
{
    out += '%';
    AppendHexByte(out, c);
}

// True only when a '%' at `i` is followed by two hex digits inside the text. For example, "%2F"
// counts, while "%2" at the end and "%G1" do not.
bool startsEscape(const std::string& text, size_t i)
{
    return text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0;
}

// application/x-www-form-urlencoded, as browsers write it.
std::string formEncode(std::string_view text)
{
    // For example, "a b&c" becomes "a+b%26c". Bytes of 0x80 and above are escaped one by one.
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAsciiLetterOrDigit(ch) || c == '*' || c == '-' || c == '.' || c == '_')
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            appendEscaped(out, c);
    }
    return out;
}

} // namespace

// One easy handle and one multi handle live as long as the client and are reused by every request,
// so connections curl keeps open can serve the next request.
struct HttpClient::Impl {
    // The body of a POST and its Content-Type.
    struct PostData {
        std::string type;
        std::string data;
    };

    // What one running request collects; the curl callbacks see only this.
    struct Transfer {
        Impl* impl = nullptr;
        std::string action;           // "GET <url>", for messages
        const std::function<void(std::string_view)>* sink = nullptr;
        std::int64_t cap = 0;         // largest 2xx body taken; 0 or less: any
        bool refused = false;         // the body was above the cap
        int blockStatus = 0;          // status of the header block being read
        // Length announced by the current block, or -1 when unknown. It is reset at every status
        // line, so a redirect's length never applies to the final body.
        std::int64_t contentLength = -1;
        bool begun = false;           // workBegin was reported
        std::int64_t received = 0;
        std::int64_t bytesIn = 0;     // every byte of the responses, header lines included
        bool readTimerOn = false;     // from the moment the request can be sent
        // Time of the last activity. The read time-out measures from it once readTimerOn is set.
        Clock::time_point lastByte;
        LowSpeedWatch crawl{0, std::chrono::milliseconds(0)}; // from the first byte of a response
        std::exception_ptr error;     // thrown by a callback of ours, rethrown after the transfer

        // A 1xx block is not the response.
        bool interim() const { return blockStatus / 100 == 1; }
    };

    // Settings.
    bool http11 = false;
    std::string connection;
    std::string userAgent;
    std::string referer;
    std::string accept;
    std::string contentType;
    std::string range;
    std::vector<std::string> custom;
    bool follow = false;
    int redirectMaximum = 0;
    int readTimeoutMs = 30000;
    std::int64_t bodyCap = kBodyCap;
    std::int64_t lowSpeedBytesPerSecond = kLowSpeedBytesPerSecond;
    std::chrono::milliseconds lowSpeedTime = kLowSpeedTime;
    std::string proxyHost;
    int proxyPort = 0;
    std::function<void()> pump;
    Progress progress;
    HostGate* gate = nullptr;

    // The last response.
    int status = -1;
    std::vector<std::string> headers;

    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Set only while a request runs, so a pump or callback that starts another request on the same
    // client is refused instead of reconfiguring the running handle.
    bool busy = false;
    // Atomic because disconnect() may set it from another thread while drive() reads it.
    std::atomic<bool> abort{false};

    // Every socket curl holds, so that disconnect() can close them from any thread.
    // The value is true once disconnect() has shut the socket down.
    std::mutex socketLock;
    std::map<curl_socket_t, bool> sockets;

    Impl()
    {
        InitCurlOnce();
        multi = curl_multi_init();
        // If either handle failed to start, every request throws before using them.
        easy = curl_easy_init();
    }

    ~Impl()
    {
        if (easy)
            curl_easy_cleanup(easy);
        // Closes the cached connections through closeSocket(), so the members must still live.
        if (multi)
            curl_multi_cleanup(multi);
    }

    static curl_socket_t openSocket(void* clientp, curlsocktype, curl_sockaddr* address)
    {
        auto* self = static_cast<Impl*>(clientp);
        // Created close-on-exec and entered as not yet shut, so disconnect() and connected() can
        // see it.
        int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd < 0)
            return CURL_SOCKET_BAD;
        std::lock_guard<std::mutex> guard(self->socketLock);
        self->sockets[fd] = false;
        return fd;
    }

    static int closeSocket(void* clientp, curl_socket_t fd)
    {
        auto* self = static_cast<Impl*>(clientp);
        // Closed under the lock so disconnect() never shuts down a number the system has reused.
        std::lock_guard<std::mutex> guard(self->socketLock);
        self->sockets.erase(fd);
        return ::close(fd);
    }

    // Called by curl once the connection is ready and the request is about to be sent. The read
    // time-out counts from here, so connecting is left to its own limit.
    static int prepared(void* clientp, char*, char*, int, int)
    {
        auto* t = static_cast<Transfer*>(clientp);
        t->readTimerOn = true;
        t->lastByte = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* userp)
    {
        auto* t = static_cast<Transfer*>(userp);
        size_t length = size * count;
        // Header bytes count as activity for the read time-out, and the slowness watch starts at
        // the first byte of a response.
        t->lastByte = Clock::now();
        if (!t->crawl.started())
            t->crawl.start(t->lastByte, t->bytesIn);
        t->bytesIn += static_cast<std::int64_t>(length);
        std::string line = WithoutLineBreaks(std::string_view(data, length));
        // No exception may cross curl's C code. It is stored, and returning 0 makes curl end the
        // transfer with a write error. request() then rethrows it.
        try {
            t->impl->headerLine(*t, line);
        } catch (...) {
            t->error = std::current_exception();
            return 0;
        }
        return length;
    }

    // For example, "HTTP/1.1 100 Continue" sets blockStatus 100, an interim block that is ignored,
    // and a following "HTTP/1.1 200 OK" sets status 200 and restarts the header list. With
    // redirects followed, each new status line replaces the list, so the last response's headers
    // remain.
    void headerLine(Transfer& t, const std::string& line)
    {
        if (line.compare(0, 5, "HTTP/") == 0) {
            size_t space = line.find(' ');
            // The number after the first space: "HTTP/1.1 404 Not Found" gives 404. A line without
            // a space gives 0, which is never 2xx.
            t.blockStatus = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
            t.contentLength = -1;
            if (t.interim())
                return;
            status = t.blockStatus;
            headers.assign(1, line);
            return;
        }
        if (t.interim())
            return;
        if (!line.empty()) {
            headers.push_back(line);
            std::string value;
            if (HeaderValue(line, "Content-Length", value))
                t.contentLength = std::strtoll(value.c_str(), nullptr, 10);
            return;
        }
        // End of a header block: the body of a 2xx response follows.
        if (t.blockStatus / 100 == 2 && !t.begun) {
            refuseAbove(t, t.contentLength);
            t.begun = true;
            if (progress.workBegin)
                progress.workBegin(t.contentLength);
        }
    }

    // Throws when a 2xx body of `size` bytes may not be taken; the transfer then ends at once.
    static void refuseAbove(Transfer& t, std::int64_t size)
    {
        // An unknown length (-1) always passes here, so only the bytes actually received can
        // refuse such a body.
        if (t.cap <= 0 || size <= t.cap)
            return;
        t.refused = true;
        throw PageTooLargeError(t.action + " failed: the page is too large (more than " + std::to_string(t.cap) +
                                " bytes)");
    }

    static size_t onBody(char* data, size_t size, size_t count, void* userp)
    {
        auto* t = static_cast<Transfer*>(userp);
        size_t length = size * count;
        t->lastByte = Clock::now();
        t->bytesIn += static_cast<std::int64_t>(length);
        // Bodies of error and redirect responses are read (so the connection stays usable) but dropped.
        if (t->blockStatus / 100 != 2 || length == 0)
            return length;
        try {
            // The check comes before the sink sees the piece. For example, with a cap of 1000, 900
            // received and a piece of 200, 1100 exceeds the cap, so the throw happens and the sink
            // never holds more than the cap.
            refuseAbove(*t, t->received + static_cast<std::int64_t>(length));
            t->received += static_cast<std::int64_t>(length);
            (*t->sink)(std::string_view(data, length));
            if (t->impl->progress.work)
                t->impl->progress.work(t->received);
        } catch (...) {
            t->error = std::current_exception();
            return 0;
        }
        return length;
    }

    // Settings with an empty value are left out, except Accept. Custom lines come last.
    curl_slist* requestHeaders(const PostData* post) const
    {
        std::vector<std::string> lines;
        if (!userAgent.empty())
            lines.push_back("User-Agent: " + userAgent);
        // An empty name-only line keeps curl from sending its own default.
        lines.push_back(accept.empty() ? "Accept:" : "Accept: " + accept);
        if (!referer.empty())
            lines.push_back("Referer: " + referer);
        if (post)
            lines.push_back("Content-Type: " + post->type);
        else if (!contentType.empty())
            lines.push_back("Content-Type: " + contentType);
        if (!connection.empty())
            lines.push_back("Connection: " + connection);
        if (!range.empty())
            lines.push_back("Range: " + range);
        // An empty "Expect:" stops curl from adding "Expect: 100-continue" to a POST and waiting
        // for an interim answer.
        if (post)
            lines.push_back("Expect:");
        for (const auto& line : custom)
            lines.push_back(line);

        curl_slist* list = nullptr;
        for (const auto& line : lines) {
            curl_slist* next = curl_slist_append(list, line.c_str());
            // On failure the partial list is freed before throwing, so nothing leaks.
            if (!next) {
                curl_slist_free_all(list);
                throw HttpError("HTTP request: out of memory for the request headers", -1);
            }
            list = next;
        }
        return list;
    }

    void configure(const std::string& url, Transfer& t, const PostData* post, curl_slist* list)
    {
        // The callbacks receive &t as their data, so `t` must outlive the transfer. request()
        // keeps it alive until the handle is removed.
        ConfigureEasy(easy, {url, list, http11 ? long(CURL_HTTP_VERSION_1_1) : long(CURL_HTTP_VERSION_1_0), follow,
                             redirectMaximum, proxyHost, proxyPort, errorText, &Impl::prepared, &Impl::onHeader,
                             &Impl::onBody, &t});
        // Any Connection value containing "close", in any case, keeps curl from reusing the
        // connection, so it is closed after the request.
        const bool closeAfter = AsciiLower(connection).find("close") != std::string::npos;
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, closeAfter ? 1L : 0L);
        if (post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post->data.size()));
            // curl reads this buffer without copying it, so post->data must live until the
            // transfer ends. It lives in the caller of request().
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, post->data.c_str());
        }
        // Routing socket creation and closing through these functions keeps `sockets` matching
        // what curl holds.
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Impl::openSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Impl::closeSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    }

    enum class Ending { Finished, Aborted, TimedOut, TooSlow, Failed };

    // Drives the transfer, pumping between polls, until it ends one way or another.
    Ending drive(Transfer& t, CURLcode& result)
    {
        // Starts one period in the past, so the pump runs on the first pass.
        auto lastPump = Clock::now() - kPumpEvery;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_OUT_OF_MEMORY;
                return Ending::Failed;
            }
            // The transfer has ended. Its result comes from the DONE message for this handle, and
            // if no such message is found, it is reported as a receive error.
            if (running == 0) {
                int left = 0;
                result = CURLE_RECV_ERROR;
                while (CURLMsg* message = curl_multi_info_read(multi, &left))
                    if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                        result = message->data.result;
                return Ending::Finished;
            }
            if (abort.load())
                return Ending::Aborted;
            auto now = Clock::now();
            // Before prepared() runs, the read timer is off, so a slow connect is not counted
            // here.
            if (readTimeoutMs > 0 && t.readTimerOn && now - t.lastByte >= std::chrono::milliseconds(readTimeoutMs))
                return Ending::TimedOut;
            if (t.crawl.tooSlow(now, t.bytesIn))
                return Ending::TooSlow;
            if (pump && now - lastPump >= kPumpEvery) {
                lastPump = now;
                try {
                    pump();
                } catch (...) {
                    t.error = std::current_exception();
                    return Ending::Failed;
                }
                // The pump may have called disconnect(), so the abort flag is checked again before
                // sleeping.
                if (abort.load())
                    return Ending::Aborted;
            }
            // Returns on socket activity, on curl_multi_wakeup() from disconnect(), or after
            // kPollMs.
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    // One request; the 2xx body goes to t.sink, up to t.cap. Throws HttpError on failure.
    void request(const std::string& method, const std::string& url, const PostData* post, Transfer& t)
    {
        const std::string action = method + " " + url;
        if (!multi || !easy)
            throw HttpError(action + " failed: the HTTP library did not start", -1);
        // Checked before the gate, so a nested request fails at once instead of waiting for a host
        // this same request holds.
        if (busy)
            throw HttpError(action + " failed: another request is running on this client", -1);
        // The host stays held until request() returns or throws. While waiting, the pump runs. If
        // the pump throws, no request is made.
        const GateHold hold(gate, HostOfUrl(url), pump);

        t.impl = this;
        t.action = action;
        // What is read of "the last response" belongs to this request: none until it answers.
        status = -1;
        headers.clear();
        // A fresh watch for each request. It starts only at the first response byte (onHeader).
        t.crawl = LowSpeedWatch(lowSpeedBytesPerSecond, lowSpeedTime);
        t.lastByte = Clock::now();
        // Cleared so a message left by an earlier request is not reported for this one.
        errorText[0] = '\0';
        std::unique_ptr<curl_slist, void (*)(curl_slist*)> list(requestHeaders(post),
                                                                 curl_slist_free_all);
        configure(url, t, post, list.get());
        // A disconnect() made before this point does not end this request.
        abort.store(false);
        busy = true;
        CURLcode result = CURLE_OK;
        Ending ending = Ending::Failed;
        if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
            ending = drive(t, result);
            // Removing an unfinished transfer makes curl close its connection.
            curl_multi_remove_handle(multi, easy);
        } else {
            result = CURLE_FAILED_INIT;
        }
        // The header list is freed when `list` leaves scope, so the handle must stop pointing at
        // it first.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        busy = false;

        // workEnd runs only when workBegin was reported and nothing has failed yet. If workEnd
        // throws, that becomes the error.
        if (t.begun && progress.workEnd && !t.error) {
            try {
                progress.workEnd();
            } catch (...) {
                t.error = std::current_exception();
            }
        }
        // A callback's exception wins over the ending. For example, a refused body makes curl
        // report a write error, but the caller gets the PageTooLargeError.
        if (t.error)
            std::rethrow_exception(t.error);
        switch (ending) {
        case Ending::Aborted:
            throw HttpError(action + " failed: disconnected", -1);
        case Ending::TimedOut:
            throw HttpError(action + " failed: read time-out", -1);
        case Ending::TooSlow:
            throw HttpError(action + " failed: fewer than " + std::to_string(lowSpeedBytesPerSecond)
                                + " bytes a second for " + std::to_string(lowSpeedTime.count()) + " ms",
                            -1);
        case Ending::Failed:
        case Ending::Finished:
            break;
        }
        // Success needs both a clean transfer and a final block of 2xx.
        if (result == CURLE_OK && t.blockStatus / 100 == 2)
            return;
        // The transfer ended cleanly but with a non-2xx response, or too many redirects. The
        // status line and its status are reported, for example "GET u failed: HTTP/1.1 404 Not
        // Found" with 404.
        if (result == CURLE_OK || result == CURLE_TOO_MANY_REDIRECTS)
            throw HttpError(action + " failed: " + (headers.empty() ? std::string("no status") : headers.front()),
                            t.blockStatus);
        std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
        throw HttpError(action + " failed: " + detail, -1);
    }

    // A request whose body is gathered in memory: the caller's body takes whatever arrived, a part
    // broken off midway included, and stays as it was when nothing arrived or the body was refused.
    void gather(const std::string& method, const std::string& url, const PostData* post, std::string& body)
    {
        // Received data collects in a local string, so the caller's body is touched only at the
        // end, and a refused body never reaches it.
        std::string received;
        const std::function<void(std::string_view)> sink = [&](std::string_view data) { received.append(data); };
        Transfer t;
        t.sink = &sink;
        t.cap = bodyCap;
        try {
            request(method, url, post, t);
        } catch (...) {
            // A transfer broken off midway still hands over what arrived. A refused body is
            // dropped whole.
            if (!received.empty() && !t.refused)
                body = std::move(received);
            throw;
        }
        if (!received.empty())
            body = std::move(received);
    }

    static bool socketOpen(curl_socket_t fd)
    {
        // A zero time-out makes this a non-blocking check.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) < 0)
            return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            return false;
        if (!(p.revents & POLLIN))
            return true;
        char c;
        // A readable socket may only mean the peer closed it. Peeking one byte tells them apart:
        // data means open, 0 means closed, and EAGAIN means nothing is actually there.
        ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
};

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setHttp11(bool on) { m_impl->http11 = on; }
bool HttpClient::http11() const { return m_impl->http11; }
// Line breaks are removed, so a value cannot split into extra header lines.
void HttpClient::setConnectionHeader(const std::string& value) { m_impl->connection = WithoutLineBreaks(value); }
std::string HttpClient::connectionHeader() const { return m_impl->connection; }
void HttpClient::setUserAgent(const std::string& value) { m_impl->userAgent = WithoutLineBreaks(value); }
std::string HttpClient::userAgent() const { return m_impl->userAgent; }
void HttpClient::setReferer(const std::string& value) { m_impl->referer = WithoutLineBreaks(value); }
std::string HttpClient::referer() const { return m_impl->referer; }
void HttpClient::setAccept(const std::string& value) { m_impl->accept = WithoutLineBreaks(value); }
void HttpClient::setContentType(const std::string& value) { m_impl->contentType = WithoutLineBreaks(value); }
void HttpClient::setRange(const std::string& value) { m_impl->range = WithoutLineBreaks(value); }

void HttpClient::setCustomHeaders(const std::vector<std::string>& lines)
{
    m_impl->custom.clear();
    for (const auto& line : lines)
        m_impl->custom.push_back(WithoutLineBreaks(line));
}

std::vector<std::string> HttpClient::customHeaders() const { return m_impl->custom; }
void HttpClient::clearCustomHeaders() { m_impl->custom.clear(); }

void HttpClient::setFollowRedirects(bool on, int maximum)
{
    m_impl->follow = on;
    // A negative maximum is stored as 0.
    m_impl->redirectMaximum = maximum < 0 ? 0 : maximum;
}

bool HttpClient::followRedirects() const { return m_impl->follow; }
int HttpClient::redirectMaximum() const { return m_impl->redirectMaximum; }
void HttpClient::setReadTimeoutMs(int ms) { m_impl->readTimeoutMs = ms; }
int HttpClient::readTimeoutMs() const { return m_impl->readTimeoutMs; }
void HttpClient::setBodyCap(std::int64_t bytes) { m_impl->bodyCap = bytes; }
std::int64_t HttpClient::bodyCap() const { return m_impl->bodyCap; }

void HttpClient::setLowSpeedLimit(std::int64_t bytesPerSecond, std::chrono::milliseconds time)
{
    m_impl->lowSpeedBytesPerSecond = bytesPerSecond;
    m_impl->lowSpeedTime = time;
}

void HttpClient::setProxy(const std::string& host, int port)
{
    m_impl->proxyHost = WithoutLineBreaks(host);
    m_impl->proxyPort = port;
}

std::string HttpClient::proxyHost() const { return m_impl->proxyHost; }
int HttpClient::proxyPort() const { return m_impl->proxyPort; }
void HttpClient::setPump(std::function<void()> pump) { m_impl->pump = std::move(pump); }
void HttpClient::setProgress(Progress progress) { m_impl->progress = std::move(progress); }
// The client does not own the gate.
void HttpClient::setHostGate(HostGate* gate) { m_impl->gate = gate; }
std::string HttpClient::accept() const { return m_impl->accept; }
std::string HttpClient::contentType() const { return m_impl->contentType; }

void HttpClient::get(const std::string& url, std::string& body)
{
    m_impl->gather("GET", url, nullptr, body);
}

// The cap stays at 0, so a streamed body has no size limit, and nothing is kept by the client.
void HttpClient::get(const std::string& url, const std::function<void(std::string_view)>& sink)
{
    Impl::Transfer t;
    t.sink = &sink;
    m_impl->request("GET", url, nullptr, t);
}

void HttpClient::post(const std::string& url, const FormFields& fields, std::string& body)
{
    std::string form;
    // For example, fields ("q", "a b") and ("x", "1&2") give "q=a+b&x=1%262".
    for (const auto& [name, value] : fields) {
        if (!form.empty())
            form += '&';
        form += formEncode(name) + "=" + formEncode(value);
    }
    const Impl::PostData post{"application/x-www-form-urlencoded", std::move(form)};
    m_impl->gather("POST", url, &post, body);
}

void HttpClient::postData(const std::string& url, const std::string& contentType, const std::string& data,
                          std::string& body)
{
    const Impl::PostData post{WithoutLineBreaks(contentType), data};
    m_impl->gather("POST", url, &post, body);
}

int HttpClient::lastStatus() const { return m_impl->status; }
std::vector<std::string> HttpClient::responseHeaderLines() const { return m_impl->headers; }

std::string HttpClient::responseHeader(const std::string& name) const
{
    // Starts at 1 to skip the status line.
    for (size_t i = 1; i < m_impl->headers.size(); ++i) {
        std::string value;
        if (HeaderValue(m_impl->headers[i], name, value))
            return value;
    }
    return {};
}

bool HttpClient::connected() const
{
    // The lock is held while polling, so closeSocket() cannot close and reuse a number being
    // checked. Sockets already shut down never count as open.
    std::lock_guard<std::mutex> guard(m_impl->socketLock);
    for (const auto& [fd, shut] : m_impl->sockets)
        if (!shut && Impl::socketOpen(fd))
            return true;
    return false;
}

void HttpClient::disconnect()
{
    {
        // Shutting the sockets down (not closing them: curl still owns the numbers) ends the
        // connection for the server at once; curl drops the dead connection before its next use.
        std::lock_guard<std::mutex> guard(m_impl->socketLock);
        for (auto& [fd, shut] : m_impl->sockets) {
            ::shutdown(fd, SHUT_RDWR);
            shut = true;
        }
    }
    // Set after the shutdowns, and the wakeup cuts short a poll that would otherwise sleep up to
    // kPollMs.
    m_impl->abort.store(true);
    if (m_impl->multi)
        curl_multi_wakeup(m_impl->multi);
}

std::string HttpClient::encodeUrl(const std::string& url)
{
    size_t pathStart = 0;
    size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        pathStart = url.find_first_of("/?", scheme + 3);
        if (pathStart == std::string::npos)
            return url;
    }
    size_t queryStart = url.find('?', pathStart);
    std::string out = url.substr(0, pathStart);
    for (size_t i = pathStart; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // Strictly after the '?', so the '?' itself passes the path branch, where it is kept.
        bool inQuery = queryStart != std::string::npos && i > queryStart;
        if (startsEscape(url, i)) {
            out += url[i];
        } else if (!inQuery) {
            static const std::string_view unsafe = "#%*+<>";
            if (c <= 0x20 || c >= 0x7F || unsafe.find(static_cast<char>(c)) != std::string_view::npos)
                appendEscaped(out, c);
            else
                out += url[i];
        } else if (c == ' ') {
            out += '+';
        } else {
            static const std::string_view kept = "-._~!$&'()*+,;=:@/?";
            if (IsAsciiLetterOrDigit(url[i]) || kept.find(static_cast<char>(c)) != std::string_view::npos)
                out += url[i];
            else
                appendEscaped(out, c);
        }
    }
    return out;
}
