// SPDX-License-Identifier: GPL-3.0-or-later
// Many GET transfers at once over one libcurl multi handle, with the download client's rules.
#include "platform/transfers.h"

#include "platform/curlsetup.h"

#include <curl/curl.h>

#include <map>

namespace {

// Large reads mean fewer system calls and fewer writes per picture.
constexpr long kBufferSize = 256 * 1024;

} // namespace

// libcurl's callbacks reach a Transfer through the pointer handed to it; the map holds each one by
// unique_ptr, so that pointer stays put while other transfers are added or erased.
struct Transfers::Impl {
    struct Transfer {
        Id id = 0;
        Receiver* receiver = nullptr;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Result result;
        // Status, Content-Length and Content-Range of the header block being read; each status
        // line opens a new block, so after a redirect or a 1xx answer these describe the latest
        // one.
        int blockStatus = 0;
        std::int64_t blockLength = -1;
        std::string blockRange;
        // The read time-out runs only once readTimerOn is set, measured from lastByte, which every
        // header or body piece moves on.
        bool readTimerOn = false;
        int readTimeoutMs = 0;
        Clock::time_point lastByte;
        std::int64_t bytesIn = 0;
        // Disarmed until start() puts in the request's limits; its first span opens at the first
        // header line.
        LowSpeedWatch crawl{0, std::chrono::milliseconds(0)};
        std::chrono::milliseconds lowSpeedTime{0};
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::map<Id, std::unique_ptr<Transfer>> transfers;
    std::vector<CURL*> spare; // easy handles kept for the next requests
    Id nextId = 1;

    static size_t onHeader(char* data, size_t size, size_t count, void* userp)
    {
        auto* t = static_cast<Transfer*>(userp);
        const size_t length = size * count;
        t->lastByte = Clock::now();
        if (!t->crawl.started())
            t->crawl.start(t->lastByte, t->bytesIn);
        t->bytesIn += static_cast<std::int64_t>(length);
        const std::string_view line(data, length);
        // A status line, e.g. "HTTP/1.1 404 Not Found\r\n": the four characters after the first
        // space, "404 ", give 404. A 1xx status is kept out of result.status, since a final answer
        // follows it.
        if (line.substr(0, 5) == "HTTP/") {
            const size_t space = line.find(' ');
            t->blockStatus = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 4)).c_str());
            t->blockLength = -1;
            t->blockRange.clear();
            if (t->blockStatus / 100 != 1)
                t->result.status = t->blockStatus;
            return length;
        }
        // A blank line ends the block; only the first 2xx block opens the receiver, and when begin
        // throws, returning 0 makes libcurl abort the transfer with a write error.
        std::string value;
        if (HeaderValue(line, "Content-Length", value))
            t->blockLength = std::strtoll(value.c_str(), nullptr, 10);
        else if (HeaderValue(line, "Content-Range", value))
            t->blockRange = value;
        else if (line.find_first_not_of(" \t\r\n") == std::string_view::npos && t->blockStatus / 100 == 2 && !t->result.begun) {
            t->result.begun = true;
            t->result.length = t->blockLength;
            try {
                t->receiver->begin(t->blockStatus, t->blockLength, t->blockRange);
            } catch (...) {
                t->result.writeFailed = true;
                return 0;
            }
        }
        return length;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* userp)
    {
        auto* t = static_cast<Transfer*>(userp);
        const size_t length = size * count;
        t->lastByte = Clock::now();
        t->bytesIn += static_cast<std::int64_t>(length);
        // Bodies of error and redirect answers are read, so the connection stays usable, and dropped.
        if (t->blockStatus / 100 != 2 || length == 0)
            return length;
        // An exception must not cross libcurl's C frames: it is caught, marked writeFailed and
        // turned into the 0 that makes libcurl end the transfer.
        try {
            t->receiver->body(std::string_view(data, length));
        } catch (...) {
            t->result.writeFailed = true;
            return 0;
        }
        t->result.received += static_cast<std::int64_t>(length);
        return length;
    }

    // Runs as the request is about to go out and lets it go; the read time-out counts from here,
    // so waiting for a connection does not.
    static int prepared(void* clientp, char*, char*, int, int)
    {
        auto* t = static_cast<Transfer*>(clientp);
        t->readTimerOn = true;
        t->lastByte = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    // A spare handle is reset so that no option of its last request carries over.
    CURL* easyHandle()
    {
        if (spare.empty())
            return curl_easy_init();
        CURL* easy = spare.back();
        spare.pop_back();
        curl_easy_reset(easy);
        return easy;
    }

    void configure(Transfer& t, const Request& request)
    {
        CURL* easy = t.easy;
        ConfigureEasy(easy, {request.url, t.headers, long(CURL_HTTP_VERSION_1_1), request.redirects > 0,
                             request.redirects, request.proxyHost, request.proxyPort, t.errorText, &Impl::prepared,
                             &Impl::onHeader, &Impl::onBody, &t});
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferSize);
        // CURLOPT_PRIVATE lets run() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    }

    // Takes the transfer out of the multi handle and keeps its easy handle for the next.
    Result finish(Transfer& t)
    {
        // The easy handle leaves the multi handle before it can be reused, and its header list is
        // unset before the list is freed. The result is moved out before erase destroys t, so
        // callers read t.id first.
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, nullptr);
        spare.push_back(t.easy);
        curl_slist_free_all(t.headers);
        Result result = std::move(t.result);
        transfers.erase(t.id);
        return result;
    }

    // A transfer whose server went quiet or crawls, ended by us.
    void endSilent(std::vector<Ended>& ended, Clock::time_point now)
    {
        // The iterator moves past t before finish() may erase it; erasing from a map spoils only
        // the erased element's iterator.
        for (auto it = transfers.begin(); it != transfers.end();) {
            Transfer& t = *(it++)->second;
            const bool timedOut = t.readTimeoutMs > 0 && t.readTimerOn &&
                                  now - t.lastByte >= std::chrono::milliseconds(t.readTimeoutMs);
            // E.g. 1024 bytes a second over 10000 ms: a 10 s span that brought 5000 bytes gives
            // 5,000,000 < 10,240,000, so it is too slow.
            const bool tooSlow = t.crawl.tooSlow(now, t.bytesIn);
            if (!timedOut && !tooSlow)
                continue;
            const Id id = t.id;
            Result result = finish(t);
            result.ok = false;
            result.error = timedOut ? "read time-out" : "too slow";
            ended.push_back({id, std::move(result)});
        }
    }
};

// With the default of 4 connections per host, up to 32 connections are cached across all hosts.
Transfers::Transfers(int hostConnections) : m_impl(std::make_unique<Impl>())
{
    InitCurlOnce();
    m_impl->multi = curl_multi_init();
    curl_multi_setopt(m_impl->multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(hostConnections));
    curl_multi_setopt(m_impl->multi, CURLMOPT_MAXCONNECTS, long(hostConnections * 8));
}

// cancelAll() first moves every easy handle into spare, so the loop below cleans up all of them
// before the multi handle goes.
Transfers::~Transfers()
{
    cancelAll();
    for (CURL* easy : m_impl->spare)
        curl_easy_cleanup(easy);
    if (m_impl->multi)
        curl_multi_cleanup(m_impl->multi);
}

Transfers::Id Transfers::start(const Request& request, Receiver& receiver)
{
    auto t = std::make_unique<Impl::Transfer>();
    t->id = m_impl->nextId++;
    t->receiver = &receiver;
    t->easy = m_impl->easyHandle();
    t->readTimeoutMs = request.readTimeoutMs;
    t->crawl = LowSpeedWatch(kLowSpeedBytesPerSecond, request.lowSpeedTime);
    t->lastByte = Clock::now();
    for (const std::string& line : request.headers)
        t->headers = curl_slist_append(t->headers, WithoutLineBreaks(line).c_str());
    m_impl->configure(*t, request);
    const Id id = t->id;
    Impl::Transfer& added = *t;
    m_impl->transfers.emplace(id, std::move(t));
    // A missing easy handle or a refused add is not reported here: a read time-out of 1 ms and a
    // last byte a second back make the next run() end it as "read time-out".
    if (!added.easy || curl_multi_add_handle(m_impl->multi, added.easy) != CURLM_OK) {
        // Reported as a failed transfer by the next run().
        added.readTimerOn = true;
        added.readTimeoutMs = 1;
        added.lastByte = Clock::now() - std::chrono::seconds(1);
    }
    return id;
}

std::vector<Transfers::Ended> Transfers::run(std::chrono::milliseconds wait)
{
    std::vector<Ended> ended;
    int running = 0;
    curl_multi_perform(m_impl->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_impl->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Impl::Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t)
            continue;
        const CURLcode code = message->data.result;
        const Id id = t->id;
        const std::string why = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        Result result = m_impl->finish(*t);
        // ok needs all three: libcurl succeeded, the last status is 2xx and the receiver never
        // threw; e.g. a 302 that may not be followed ends with CURLE_OK and the error "status
        // 302".
        result.ok = code == CURLE_OK && result.status / 100 == 2 && !result.writeFailed;
        if (!result.ok)
            result.error = code == CURLE_OK ? "status " + std::to_string(result.status) : why;
        ended.push_back({id, std::move(result)});
    }
    m_impl->endSilent(ended, Clock::now());
    // Polls only when nothing ended, so finished transfers are handed back at once; wakeup() cuts
    // the poll short.
    if (ended.empty()) {
        // Never longer than a second: the read time-outs and the crawl watch are checked here.
        curl_multi_poll(m_impl->multi, nullptr, 0, static_cast<int>(std::min<long long>(wait.count(), 1000)), nullptr);
    }
    return ended;
}

void Transfers::send()
{
    // Transfers that end here are read by the next run(): their messages stay queued.
    int running = 0;
    curl_multi_perform(m_impl->multi, &running);
}

void Transfers::cancelAll()
{
    // Results are dropped and receivers get no last call; every easy handle ends up in spare.
    while (!m_impl->transfers.empty())
        m_impl->finish(*m_impl->transfers.begin()->second);
}

void Transfers::wakeup()
{
    curl_multi_wakeup(m_impl->multi);
}

