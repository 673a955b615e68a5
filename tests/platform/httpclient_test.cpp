// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of HttpClient against a scripted server on 127.0.0.1.
#include "platform/httpclient.h"

#include "support/localhttpserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Request = LocalHttpServer::Request;
using Reply = LocalHttpServer::Reply;

Reply echoTarget(const Request& request)
{
    // The body repeats the request target, so a test can see whether the client sent an
    // origin-form path or a proxy's absolute URL.
    return LocalHttpServer::response(200, "page " + request.target);
}

// The HttpError the action throws, or nothing when it throws none.
std::optional<HttpError> failureOf(const std::function<void()>& action)
{
    // The HttpError is returned as a copy so its status and message can be checked after the
    // catch. Exceptions of other types are not caught.
    try {
        action();
    } catch (const HttpError& error) {
        return error;
    }
    return std::nullopt;
}

// Gets the url into a body that was "previous" and checks what the request left: the status of
// the HttpError it threw (0 = none), the body and the client's last status.
void expectGetOutcome(HttpClient& client, const std::string& url, int errorStatus, const std::string& body,
                      int lastStatus)
{
    // "previous" is a marker: if it survives, the request did not write the body.
    std::string received = "previous";
    auto failure = failureOf([&] { client.get(url, received); });
    // A status of 0 here means no error was thrown. In the tables, -1 marks a failure with no HTTP
    // answer to blame, such as a refused connection, a timeout, a cut body or a refused size.
    EXPECT_EQ(failure ? failure->status : 0, errorStatus);
    EXPECT_EQ(received, body);
    EXPECT_EQ(client.lastStatus(), lastStatus);
}

void keepAliveMode(HttpClient& client, bool on)
{
    // Both setters are changed together: keep-alive is tested as HTTP/1.1 with "Connection:
    // keep-alive", and close as HTTP/1.0 with "Connection: close".
    client.setHttp11(on);
    client.setConnectionHeader(on ? "keep-alive" : "close");
}

} // namespace

// Ten requests are made in each mode. Keep-alive must reuse one connection and still hold it
// afterwards. Close must open ten connections and hold none.
TEST(HttpClient, KeepAliveReusesOneConnectionAndCloseOpensOnePerRequest)
{
    struct Row {
        bool keepAlive;
        const char* version;
        const char* connectionHeader;
        int connections;
        bool connectedAfter;
    };
    const Row rows[] = {
        {true, "HTTP/1.1", "keep-alive", 1, true},
        {false, "HTTP/1.0", "close", 10, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        LocalHttpServer server(echoTarget);
        HttpClient client;
        keepAliveMode(client, row.keepAlive);
        // A new client does not connect until its first request.
        EXPECT_FALSE(client.connected());
        for (int i = 0; i < 10; ++i) {
            std::string body;
            std::string path = "/page" + std::to_string(i);
            client.get(server.url(path), body);
            EXPECT_EQ(body, "page " + path);
        }
        EXPECT_EQ(server.connections(), row.connections);
        EXPECT_EQ(client.connected(), row.connectedAfter);
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.version, row.version);
            EXPECT_EQ(request.header("Connection"), row.connectionHeader);
        }
    }
}

TEST(HttpClient, DisconnectClosesTheKeptConnection)
{
    LocalHttpServer server(echoTarget);
    HttpClient client;
    keepAliveMode(client, true);
    std::string body;
    client.get(server.url("/a"), body);
    ASSERT_TRUE(client.connected());

    client.disconnect();
    EXPECT_FALSE(client.connected());
    // This waits up to 5000 ms for the server to see one connection closed by the client, which
    // proves disconnect really closed the socket.
    EXPECT_TRUE(server.waitClosedByClient(1, 5000));

    client.get(server.url("/b"), body);
    EXPECT_EQ(body, "page /b");
    // The request after disconnect opens a new connection on its own, so the server counts two in
    // total.
    EXPECT_EQ(server.connections(), 2);
}

TEST(HttpClient, ConnectedTurnsFalseWhenTheServerCloses)
{
    // reply.close makes the server close the connection right after answering, while the client
    // asked for keep-alive.
    LocalHttpServer server([](const Request&) {
        Reply reply = LocalHttpServer::response(200, "bye");
        reply.close = true;
        return reply;
    });
    HttpClient client;
    keepAliveMode(client, true);
    std::string body;
    client.get(server.url("/"), body);
    // The server closes right after its answer; give its close a moment to arrive.
    for (int i = 0; i < 200 && client.connected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(client.connected());
}

TEST(HttpClient, RedirectsRaiseUnlessFollowedWithinTheMaximum)
{
    // "/r/N" redirects N more times before the page.
    LocalHttpServer server([](const Request& request) {
        // substr(3) skips "/r/", so "/r/2" answers 302 to "/r/1", then to "/r/0", which lands.
        int left = std::atoi(request.target.substr(3).c_str());
        if (left == 0)
            return LocalHttpServer::response(200, "landed");
        return LocalHttpServer::response(302, "moved", {"Location: /r/" + std::to_string(left - 1)});
    });
    struct Row {
        bool follow;
        int maximum;
        const char* path;
        int status;           // 200 = success
        const char* location; // of the last response
    };
    // For "/r/3" with a maximum of 2, two redirects are followed (to /r/2 and /r/1). The third
    // 302, pointing to /r/0, is raised as an error. A maximum of 0 behaves like not following at
    // all.
    const Row rows[] = {
        {false, 0, "/r/1", 302, "/r/0"},
        {true, 2, "/r/2", 200, ""},
        {true, 2, "/r/3", 302, "/r/0"},
        {true, 0, "/r/1", 302, "/r/0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        HttpClient client;
        client.setFollowRedirects(row.follow, row.maximum);
        std::string body = "before";
        auto failure = failureOf([&] { client.get(server.url(row.path), body); });
        if (row.status == 200) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(body, "landed");
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->status, row.status);
            // A redirect that is raised leaves the caller's body untouched, and the Location
            // header of the last response stays readable.
            EXPECT_EQ(body, "before");
        }
        EXPECT_EQ(client.lastStatus(), row.status);
        EXPECT_EQ(client.responseHeader("Location"), row.location);
    }
}

TEST(HttpClient, BodyRules)
{
    LocalHttpServer server([](const Request& request) {
        if (request.target == "/missing")
            return LocalHttpServer::response(404, "error page");
        if (request.target == "/empty")
            return LocalHttpServer::response(200, "");
        if (request.target == "/cut")
            return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial", 0, true};
        if (request.target == "/gzip")
            return LocalHttpServer::response(200, std::string("\x1f\x8b\x08 raw", 7), {"Content-Encoding: gzip"});
        return LocalHttpServer::response(200, "fresh");
    });
    struct Row {
        const char* path;
        int errorStatus; // 0 = no error
        std::string body;
        int lastStatus;
    };
    // An empty 200 body leaves the caller's string as it was, instead of clearing it. A 404 throws
    // with its status and also leaves the body alone.
    const Row rows[] = {
        {"/page", 0, "fresh", 200},
        {"/missing", 404, "previous", 404},
        {"/empty", 0, "previous", 200},
        {"/cut", -1, "partial", 200},
        {"/gzip", 0, std::string("\x1f\x8b\x08 raw", 7), 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        HttpClient client;
        expectGetOutcome(client, server.url(row.path), row.errorStatus, row.body, row.lastStatus);
    }
}

// What is read of the last response belongs to the request just made: one that got no answer
// leaves none, never an earlier answer's status or header lines.
TEST(HttpClient, ConnectionFailureLeavesNoResponse)
{
    // The server is destroyed at the end of the block, so nothing listens on its port and the
    // connection is refused.
    int closedPort;
    {
        LocalHttpServer gone(echoTarget);
        closedPort = gone.port();
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    LocalHttpServer server([](const Request&) { return LocalHttpServer::response(404, "no"); });

    HttpClient fresh;
    auto failure = failureOf([&] { std::string body; fresh.get(refused, body); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, -1);
    EXPECT_EQ(fresh.lastStatus(), -1);

    HttpClient used;
    std::string body;
    EXPECT_TRUE(failureOf([&] { used.get(server.url("/"), body); }));
    EXPECT_EQ(used.lastStatus(), 404);
    EXPECT_FALSE(used.responseHeaderLines().empty());
    // After a 404 on the same client, a refused request resets lastStatus to -1 and drops the old
    // header lines, so responseHeader gives "".
    failure = failureOf([&] { used.get(refused, body); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, -1);
    EXPECT_EQ(used.lastStatus(), -1);
    EXPECT_TRUE(used.responseHeaderLines().empty());
    EXPECT_EQ(used.responseHeader("Content-Length"), "");
}

TEST(HttpClient, ReadTimeoutCountsFromTheLastByte)
{
    // /silent sends nothing for 3000 ms. /stalls sends the headers and "ab", then pauses 3000 ms.
    // /drips pauses 300 ms four times, about 1200 ms in total.
    LocalHttpServer server([](const Request& request) {
        if (request.target == "/silent")
            return Reply{LocalHttpServer::response(200, "late").bytes, 3000};
        if (request.target == "/stalls")
            return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab", 0, false, {{3000, "cde"}}};
        // The whole answer takes longer than the time-out, but no pause does.
        return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\na", 0, false,
                     {{300, "b"}, {300, "c"}, {300, "d"}, {300, "e"}}};
    });
    struct Row {
        const char* path;
        int timeoutMs;
        int errorStatus; // 0 = no error
        const char* body;
        int lastStatus;
    };
    // With a 300 ms timeout, /silent fails before any status line arrives (lastStatus -1). /stalls
    // fails after the headers, keeping "ab" with status 200. /drips succeeds because no single
    // pause reaches 1000 ms.
    const Row rows[] = {
        {"/silent", 300, -1, "previous", -1},
        {"/stalls", 300, -1, "ab", 200},
        {"/drips", 1000, 0, "abcde", 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        HttpClient client;
        client.setReadTimeoutMs(row.timeoutMs);
        expectGetOutcome(client, server.url(row.path), row.errorStatus, row.body, row.lastStatus);
    }
}

TEST(HttpClient, BodiesAboveTheCapAreRefused)
{
    const std::string full(1000, 'a');
    LocalHttpServer server([&](const Request& request) {
        if (request.target == "/fits")
            return LocalHttpServer::response(200, full);
        if (request.target == "/over")
            return LocalHttpServer::response(200, full + "b");
        // Announces one byte more than it sends, then waits: only the announced length can refuse it.
        if (request.target == "/announced")
            return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n" + full, 0, false, {{5000, "b"}}};
        if (request.target == "/default")
            return Reply{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBodyCap + 1) + "\r\n\r\n" + full};
        // No length: the body runs to the close, far past the cap.
        Reply endless{"HTTP/1.1 200 OK\r\n\r\n" + full, 0, true};
        // The connection-closed body runs to 1000 + 100 × 10000 bytes, so only a running count
        // against the cap can stop it.
        for (int i = 0; i < 100; ++i)
            endless.later.emplace_back(0, std::string(10000, 'c'));
        return endless;
    });
    struct Row {
        const char* path;
        std::int64_t cap; // 0: the client's default
        bool post;
        bool refused;
    };
    // With a cap of 1000, exactly 1000 bytes fit and 1001 are refused for GET and POST alike.
    // /announced is refused from its Content-Length before the 5000 ms wait, which is longer than
    // the 2000 ms read timeout.
    const Row rows[] = {
        {"/fits", 1000, false, false},
        {"/over", 1000, false, true},
        {"/over", 1000, true, true},
        {"/announced", 1000, false, true},
        {"/endless", 1000, false, true},
        {"/default", 0, false, true},
        {"/default", 0, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path) + (row.post ? " POST" : " GET"));
        HttpClient client;
        // A cap of 0 in the table means setBodyCap is not called, leaving the client's default.
        if (row.cap)
            client.setBodyCap(row.cap);
        client.setReadTimeoutMs(2000);
        std::int64_t mostReported = 0;
        // Of the three progress callbacks, only the received-bytes one is set, to record the
        // largest count seen.
        client.setProgress({nullptr, [&](std::int64_t received) { mostReported = std::max(mostReported, received); },
                            nullptr});
        std::string body = "previous";
        const std::string url = server.url(row.path);
        auto failure = failureOf([&] {
            if (row.post)
                client.post(url, {{"a", "1"}}, body);
            else
                client.get(url, body);
        });
        // The status line arrived before the size was refused, so lastStatus is 200 even for
        // refused bodies.
        EXPECT_EQ(client.lastStatus(), 200);
        if (!row.refused) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(body, full);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status, -1);
        const std::string message = failure->what();
        EXPECT_EQ(message.rfind((row.post ? "POST " : "GET ") + url + " failed", 0), 0u) << message;
        // The message names the cap in effect, for example " 1000 bytes", or the default cap's
        // byte count.
        EXPECT_NE(message.find(" " + std::to_string(client.bodyCap()) + " bytes"), std::string::npos) << message;
        EXPECT_EQ(body, "previous");
        // Reading stopped at the cap.
        EXPECT_LE(mostReported, client.bodyCap());
    }
    EXPECT_EQ(HttpClient().bodyCap(), kBodyCap);
    // The default body cap is 64 × 1024 × 1024 = 67108864 bytes.
    EXPECT_EQ(kBodyCap, 64 * 1024 * 1024);
}

TEST(HttpClient, AnswerAtACrawlFailsButASlowStartDoesNot)
{
    LocalHttpServer server([](const Request& request) {
        // 10 bytes a second, well below the limit.
        if (request.target == "/crawl") {
            // One byte, then 39 more at 100 ms each: 10 bytes a second for about 4 s, well past
            // the 500 ms window.
            Reply reply{"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\na"};
            for (int i = 1; i < 40; ++i)
                reply.later.emplace_back(100, "x");
            return reply;
        }
        // Silent for longer than the low-speed time before the first byte: the read time-out's case.
        if (request.target == "/late")
            return Reply{LocalHttpServer::response(200, "late").bytes, 1500};
        // Longer than the low-speed time, but about 6 KB a second.
        Reply reply{"HTTP/1.1 200 OK\r\nContent-Length: 8000\r\n\r\n" + std::string(1000, 's')};
        // 1000 bytes, then seven more pieces of 1000 at 150 ms each: about 1050 ms in total, yet
        // roughly 6.7 KB a second.
        for (int i = 1; i < 8; ++i)
            reply.later.emplace_back(150, std::string(1000, 's'));
        return reply;
    });
    struct Row {
        const char* path;
        int errorStatus; // 0 = no error
        std::string body;
    };
    const Row rows[] = {
        {"/crawl", -1, ""},
        {"/late", 0, "late"},
        {"/steady", 0, std::string(8000, 's')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        HttpClient client;
        // The low-speed window is 500 ms. The /late row shows that 1500 ms of silence before the
        // first byte does not trip this limit.
        client.setLowSpeedLimit(kLowSpeedBytesPerSecond, std::chrono::milliseconds(500));
        std::string body = "previous";
        auto failure = failureOf([&] { client.get(server.url(row.path), body); });
        EXPECT_EQ(client.lastStatus(), 200);
        if (!row.errorStatus) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(body, row.body);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status, row.errorStatus);
        EXPECT_EQ(std::string(failure->what()).rfind("GET " + server.url(row.path) + " failed", 0), 0u);
        // Broken off like a cut transfer: the part received stays.
        EXPECT_EQ(body.substr(0, 1), "a");
        EXPECT_LT(body.size(), 40u);
    }
}

TEST(HttpClient, DisconnectEndsAWaitingRequestAtOnce)
{
    struct Row {
        const char* name;
        bool fromPump;
    };
    const Row rows[] = {{"from the pump", true}, {"from another thread", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The server holds its answer back 5000 ms, so any end within 2 s must come from
        // disconnect.
        LocalHttpServer server([](const Request&) { return Reply{LocalHttpServer::response(200, "slow").bytes, 5000}; });
        HttpClient client;
        keepAliveMode(client, true);
        int pumped = 0;
        client.setPump([&] {
            if (++pumped == 5 && row.fromPump)
                client.disconnect();
        });
        std::thread other;
        // A default-constructed std::thread is not joinable, so the join below runs only when the
        // second thread was started.
        if (!row.fromPump)
            other = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                client.disconnect();
            });
        auto start = std::chrono::steady_clock::now();
        std::string body = "previous";
        auto failure = failureOf([&] { client.get(server.url("/"), body); });
        auto waited = std::chrono::steady_clock::now() - start;
        if (other.joinable())
            other.join();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status, -1);
        EXPECT_LT(waited, std::chrono::seconds(2));
        // The pump is called while the request waits. In the other-thread row, at least one call
        // shows the pump also runs during that wait.
        EXPECT_GE(pumped, row.fromPump ? 5 : 1);
        EXPECT_EQ(body, "previous");
        EXPECT_FALSE(client.connected());
    }
}

TEST(HttpClient, PostSendsFormFieldsInOrder)
{
    LocalHttpServer server([](const Request&) { return LocalHttpServer::response(200, "links"); });
    HttpClient client;
    client.setContentType("text/html");
    std::string body;
    // Fields go out in the given order, with repeated keys kept. Keys and values are
    // percent-encoded with uppercase hex, a space becomes "+", "*-._" stay as they are, "~"
    // becomes %7E, and non-ASCII bytes are encoded one byte at a time.
    client.post(server.url("/relay"),
                {{"urls[]", "http://a.test/1.html?x=1&y=2"},
                 {"urls[]", "a b"},
                 {"urls[]", "\xD5\xC2"},
                 {"n", "*-._~"}},
                body);
    EXPECT_EQ(body, "links");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The form's content type replaces the "text/html" set with setContentType for this POST.
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body,
              "urls%5B%5D=http%3A%2F%2Fa.test%2F1.html%3Fx%3D1%26y%3D2"
              "&urls%5B%5D=a+b&urls%5B%5D=%D5%C2&n=*-._%7E");
}

TEST(HttpClient, RequestHeadersArriveWithoutLineBreaks)
{
    LocalHttpServer server(echoTarget);
    HttpClient client;
    client.setUserAgent("Mozilla/4.0 (compatible)");
    // CR and LF are removed from header values rather than the value being rejected. The injected
    // text then stays inside the Referer instead of becoming its own header line.
    client.setReferer("http://a.test/\r\nX-Evil: 1");
    client.setAccept("text/html, */*");
    client.setContentType("text/html");
    client.setRange("bytes=99-");
    client.setCustomHeaders({"Cookie: a=1;", "X-Extra: y\r\nX-Evil: 2"});
    EXPECT_EQ(client.referer(), "http://a.test/X-Evil: 1");
    std::string body;
    client.get(server.url("/h"), body);

    // Empty strings and clearCustomHeaders drop those headers from the next request. Referer and
    // Content-Type were not reset, so they are sent again.
    client.setUserAgent("");
    client.setAccept("");
    client.setRange("");
    client.clearCustomHeaders();
    client.get(server.url("/h"), body);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    struct Row {
        const char* name;
        const char* first;  // "" = absent
        const char* second;
    };
    const Row rows[] = {
        {"User-Agent", "Mozilla/4.0 (compatible)", ""},
        {"Referer", "http://a.test/X-Evil: 1", "http://a.test/X-Evil: 1"},
        {"Accept", "text/html, */*", ""},
        {"Content-Type", "text/html", "text/html"},
        {"Range", "bytes=99-", ""},
        {"Cookie", "a=1;", ""},
        {"X-Extra", "yX-Evil: 2", ""},
        {"X-Evil", "", ""},
        {"Accept-Encoding", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(requests[0].header(row.name), row.first);
        EXPECT_EQ(requests[1].header(row.name), row.second);
        // Each header present in the first request appears exactly once. Accept-Encoding is never
        // sent, and X-Evil never appears as a header of its own.
        EXPECT_EQ(requests[0].headerCount(row.name), *row.first ? 1 : 0);
    }
}

TEST(HttpClient, ResponseHeaderLinesAreKeptRawAndCookiesAreNotHandled)
{
    LocalHttpServer server([](const Request&) {
        return LocalHttpServer::response(200, "ok", {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2"});
    });
    HttpClient client;
    keepAliveMode(client, true);
    std::string body;
    client.get(server.url("/"), body);
    auto lines = client.responseHeaderLines();
    ASSERT_FALSE(lines.empty());
    // Header lines are kept without their CR LF, and the first one is the status line.
    EXPECT_EQ(lines.front(), "HTTP/1.1 200 OK");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Set-Cookie: b=2"), lines.end());
    for (const auto& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    // Lookup ignores the case of the name and returns the first of duplicate headers. A missing
    // header gives "".
    EXPECT_EQ(client.responseHeader("set-cookie"), "a=1; path=/");
    EXPECT_EQ(client.responseHeader("X-Absent"), "");

    client.get(server.url("/"), body);
    // A received Set-Cookie is not stored, so the next request carries no Cookie header.
    EXPECT_EQ(server.requests().back().headerCount("Cookie"), 0);
}

TEST(HttpClient, ProxyGetsAbsoluteFormAndNoProxyMeansDirect)
{
    LocalHttpServer proxy(echoTarget);
    LocalHttpServer site(echoTarget);
    LocalHttpServer trap(echoTarget);
    HttpClient client;
    std::string body;

    client.setProxy("127.0.0.1", proxy.port());
    client.get("http://comic.example.test/x", body);
    // Through a proxy, the request target is the absolute URL, while Host still names the site
    // from the URL.
    EXPECT_EQ(body, "page http://comic.example.test/x");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].header("Host"), "comic.example.test");

    // With no proxy set the environment's proxy must not be used either.
    const char* saved = std::getenv("http_proxy");
    // http_proxy points at the trap server, so any use of the environment's proxy would show up
    // there. The old value is restored right after the request.
    std::string savedValue = saved ? saved : "";
    setenv("http_proxy", trap.url("").c_str(), 1);
    client.setProxy("", 0);
    client.get(site.url("/y"), body);
    if (saved)
        setenv("http_proxy", savedValue.c_str(), 1);
    else
        unsetenv("http_proxy");
    EXPECT_EQ(body, "page /y");
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(trap.requests().size(), 0u);
    EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST(HttpClient, StreamedRangeRequestReportsProgress)
{
    std::string picture;
    for (int i = 0; i < 200000; ++i)
        picture += static_cast<char>('a' + i % 26);
    LocalHttpServer server([&](const Request& request) {
        if (request.target == "/missing.jpg")
            return LocalHttpServer::response(404, "error page");
        // The offset is parsed after the 6 characters "bytes=" of the Range header, so
        // "bytes=100-" gives 100.
        size_t from = std::strtoul(request.header("Range").c_str() + 6, nullptr, 10);
        return LocalHttpServer::response(206, picture.substr(from));
    });
    HttpClient client;
    std::vector<std::int64_t> begun;
    std::vector<std::int64_t> counts;
    int ended = 0;
    // The three callbacks are begin (with the expected size), received (with the running byte
    // count) and end. The received callback checks that it is never called after end.
    client.setProgress({[&](std::int64_t expected) { begun.push_back(expected); },
                        [&](std::int64_t received) {
                            EXPECT_EQ(ended, 0);
                            counts.push_back(received);
                        },
                        [&] { ++ended; }});
    client.setRange("bytes=100-");
    std::string received;
    client.get(server.url("/a.jpg"), [&](std::string_view data) { received.append(data); });

    EXPECT_EQ(server.requests().at(0).header("Range"), "bytes=100-");
    EXPECT_EQ(received, picture.substr(100));
    // Begin gets the length of the 206 body, 200000 - 100 = 199900 bytes. The counts never
    // decrease and finish at that length.
    EXPECT_EQ(begun, std::vector<std::int64_t>{static_cast<std::int64_t>(picture.size() - 100)});
    ASSERT_FALSE(counts.empty());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.back(), static_cast<std::int64_t>(picture.size() - 100));
    EXPECT_EQ(ended, 1);

    // An error answer passes nothing on and reports no progress.
    begun.clear();
    counts.clear();
    ended = 0;
    received.clear();
    // An error status sends nothing to the sink and calls none of the progress callbacks.
    auto failure = failureOf([&] { client.get(server.url("/missing.jpg"), [&](std::string_view d) { received.append(d); }); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, 404);
    EXPECT_EQ(received, "");
    EXPECT_TRUE(begun.empty());
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(ended, 0);
}

TEST(HttpClient, EncodeUrl)
{
    struct Row {
        std::string in;
        std::string out;
    };
    // In the path, a space becomes %20, bytes that are non-ASCII or controls are encoded, and
    // "#*+<>" are encoded. A valid %XX is kept, while a stray "%" becomes %25. In the query, a
    // space becomes "+" and "&=/?" stay; "#" and brackets are encoded, so "#top" stays part of the
    // query.
    const Row rows[] = {
        {"", ""},
        {"http://h.test", "http://h.test"},
        {"http://h.test/a/b-c_d.~e.jpg", "http://h.test/a/b-c_d.~e.jpg"},
        {"http://h.test/a b/c d.jpg", "http://h.test/a%20b/c%20d.jpg"},
        {"http://h.test/\xC2\xFE\xBB\xAD/1.jpg", "http://h.test/%C2%FE%BB%AD/1.jpg"},
        {"http://h.test/a#b*c+d<e>f.jpg", "http://h.test/a%23b%2Ac%2Bd%3Ce%3Ef.jpg"},
        {"http://h.test/a%20b/%zz%4.jpg", "http://h.test/a%20b/%25zz%254.jpg"},
        {"http://h.test/a\tb\x7F", "http://h.test/a%09b%7F"},
        {"http://user@h.test:8080/x y", "http://user@h.test:8080/x%20y"},
        {"http://h.test/p?a=1&b=x y", "http://h.test/p?a=1&b=x+y"},
        {"http://h.test/p?q=\xC2\xFE&r=<>\"", "http://h.test/p?q=%C2%FE&r=%3C%3E%22"},
        {"http://h.test/p?u=/x/y.jpg?z&k=a%2Fb", "http://h.test/p?u=/x/y.jpg?z&k=a%2Fb"},
        {"http://h.test/p?a=[1]#top", "http://h.test/p?a=%5B1%5D%23top"},
        {"http://h.test?x=a b", "http://h.test?x=a+b"},
        {"http://h.test/a b?c d", "http://h.test/a%20b?c+d"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HttpClient::encodeUrl(row.in), row.out) << row.in;
}
