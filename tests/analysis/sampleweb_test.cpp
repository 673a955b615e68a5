// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the sample-site server and its test support, spoken to byte for byte through the proxy.
#include "support/rawhttp.h"
#include "support/sampleweb.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// Base address of every fault path. The request carries the whole address, so its host picks the
// site that answers; an unknown host answers 502, as the last row below shows.
const std::string Faults = "http://faults.inkreel.test";

// Each test starts from a reset server, so request and connection counts, flaky counters and
// stored state never carry over from an earlier test.
class SampleWebTest : public ::testing::Test {
protected:
    void SetUp() override { sampleWeb().reset(); }

    // Makes one HTTP/1.0 GET of `url` on a connection of its own and returns the parsed response.
    // Each extra header line in `headers` ends in CR LF, as the Range use further down shows.
    static RawResponse get(const std::string& url, std::string_view headers = {})
    {
        return rawExchange(sampleWeb().port(), rawRequestText("GET", url, "HTTP/1.0", headers));
    }
};

// Inflates one gzip member. The window bits 16 + MAX_WBITS make zlib expect a gzip header and
// trailer, not a raw zlib stream. Any result other than Z_STREAM_END (a stream that does not
// finish in one Z_FINISH call, or bad data) leaves the string empty, so the comparisons then fail.
std::string gunzipped(const std::string& member)
{
    z_stream stream{};
    inflateInit2(&stream, 16 + MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    stream.avail_in = static_cast<uInt>(member.size());
    // The whole text must fit in these 64 KiB in a single inflate call; a longer text gives
    // Z_BUF_ERROR and so an empty result.
    std::string out(65536, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(result == Z_STREAM_END ? stream.total_out : 0);
    inflateEnd(&stream);
    return out;
}

// One expected answer. Since find("") is 0, an empty bodyPart matches any body. An empty value
// works because header() of an absent header compares equal to "".
struct FaultCase {
    std::string url;
    int status;
    const char* header; // "" = no header check
    const char* value;  // expected value; "" = the header is absent
    const char* bodyPart;
};

TEST_F(SampleWebTest, EveryFaultAnswersAsDocumented)
{
    // Among the rows, /redirect/3 counts down to /redirect/2, and /walk/6?of=5 lies past the last
    // of 5 pages, so it gives 404. The named and plain gzip paths send gzip bytes with no
    // Content-Encoding; only /gzip/encoded declares it.
    const FaultCase cases[] = {
        {Faults + "/ok", 200, "Content-Type", "text/html; charset=utf-8", "ok"},
        {Faults + "/redirect", 302, "Location", "http://faults.inkreel.test/ok", ""},
        {Faults + "/redirect/3", 302, "Location", "http://faults.inkreel.test/redirect/2", ""},
        {Faults + "/redirect?to=http://b.inkreel.test/x&status=301", 301, "Location", "http://b.inkreel.test/x", ""},
        {Faults + "/notfound", 404, "", "", "no such page"},
        {Faults + "/no/such/path", 404, "", "", ""},
        {Faults + "/status/503", 503, "", "", "status 503"},
        {Faults + "/empty", 200, "Content-Length", "0", ""},
        {Faults + "/nolength", 200, "Content-Length", "", "ended by close"},
        {Faults + "/slow?ms=20", 200, "", "", "slow ok"},
        {Faults + "/stall?ms=20", 200, "", "", "xxx</body></html>"},
        {Faults + "/gzip/named", 200, "Content-Encoding", "", "\x1f\x8b\x08\x08"},
        {Faults + "/gzip/plain", 200, "Content-Encoding", "", "\x1f\x8b\x08"},
        {Faults + "/gzip/encoded", 200, "Content-Encoding", "gzip", "\x1f\x8b\x08"},
        {Faults + "/cookie", 200, "Set-Cookie", "session=abc123; path=/", ""},
        {Faults + "/cookie?uid=7", 200, "Set-Cookie", "uid=7; path=/", ""},
        {Faults + "/gbk", 200, "Content-Type", "text/html; charset=gbk", "\xC2\xFE\xBB\xAD"},             // 漫画
        {Faults + "/utf8", 200, "Content-Type", "text/html; charset=utf-8", "\xE6\xBC\xAB\xE7\x94\xBB"}, // 漫画
        {Faults + "/walk/2?of=5", 200, "", "", "page 2 of 5"},
        {Faults + "/walk/6?of=5", 404, "", "", ""},
        {Faults + "/pic/3.jpg?size=6000", 200, "Content-Length", "6000", "\xFF\xD8\xFF"},
        {Faults + "/echo", 200, "", "", "GET /echo\r\nHost: faults.inkreel.test\r\n"},
        {"http://unknown.inkreel.test/", 502, "", "", "unknown host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto response = get(c.url);
        EXPECT_EQ(response.status, c.status);
        EXPECT_TRUE(response.complete);
        // An empty header name skips the header check for that row.
        if (*c.header) {
            EXPECT_EQ(response.header(c.header), c.value);
        }
        EXPECT_NE(response.body.find(c.bodyPart), std::string::npos) << response.body;
    }
}

// Uses HTTP/1.1 so the connection would stay open, which shows that the close comes from the cut.
// The server announces 1000 bytes, sends 400 and hangs up.
TEST_F(SampleWebTest, CutBodyEndsShortAndClosesTheConnection)
{
    RawConnection connection(sampleWeb().port());
    connection.send(rawRequestText("GET", Faults + "/cut?size=1000&sent=400", "HTTP/1.1"));
    const auto response = connection.readResponse();
    EXPECT_EQ(response.header("Content-Length"), "1000");
    EXPECT_FALSE(response.complete);
    EXPECT_EQ(response.body.size(), 400u);
    EXPECT_TRUE(connection.peerClosed());
}

// Byte 3 of a gzip header is FLG, and 0x08 there is FNAME. The fixed header is 10 bytes long, so
// the NUL-ended name starts at offset 10; "page.html\0" is 10 bytes. Both members inflate to the
// same text.
TEST_F(SampleWebTest, GzipMembersCarryTheirFileNameOnlyWhenNamed)
{
    const auto named = get(Faults + "/gzip/named").body;
    const auto plain = get(Faults + "/gzip/plain").body;
    ASSERT_GT(plain.size(), 10u);
    EXPECT_EQ(named[3], '\x08'); // FNAME flag
    EXPECT_EQ(named.substr(10, 10), std::string("page.html\0", 10));
    EXPECT_EQ(plain[3], '\0');
    const auto text = gunzipped(named);
    EXPECT_NE(text.find("<p>compressed page line</p>"), std::string::npos);
    EXPECT_EQ(gunzipped(plain), text);
}

// Each name keeps its own failure count. With fails=2, "a" gets 500 twice and then 200 for good,
// and the "b" request in between uses none of a's failures. A reset starts every count again.
TEST_F(SampleWebTest, FlakyFailsItsCountPerNameUntilReset)
{
    const auto status = [](const std::string& name) { return get(Faults + "/flaky/" + name + "?fails=2").status; };
    EXPECT_EQ(status("a"), 500);
    EXPECT_EQ(status("b"), 500);
    EXPECT_EQ(status("a"), 500);
    EXPECT_EQ(status("a"), 200);
    EXPECT_EQ(status("a"), 200);
    sampleWeb().reset();
    EXPECT_EQ(status("a"), 500);
}

// The cut answer holds 1000 bytes. Resuming at byte 999 overlaps the last of them by one, so the
// first 999 cut bytes plus the 5001 of the 206 answer rebuild all 6000 (Content-Range ends at
// 5999). Picture 10 of the same size has other bytes, so the content depends on the number.
TEST_F(SampleWebTest, CutPictureResumesWithARange)
{
    const auto whole = get(Faults + "/pic/9.jpg?size=6000").body;
    const auto cut = get(Faults + "/pic/9.jpg?size=6000&cut=1000");
    EXPECT_FALSE(cut.complete);
    ASSERT_EQ(cut.body.size(), 1000u);
    const auto rest = get(Faults + "/pic/9.jpg?size=6000", "Range: bytes=999-\r\n");
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(rest.header("Content-Range"), "bytes 999-5999/6000");
    EXPECT_EQ(cut.body.substr(0, 999) + rest.body, whole);
    EXPECT_NE(get(Faults + "/pic/10.jpg?size=6000").body, whole);
}

// The form value is percent-encoded GBK. The echo gives each field decoded as one name=value line.
// The log keeps the raw body, the path and the request headers as JSON-style text.
TEST_F(SampleWebTest, PostedFormIsEchoedAndLogged)
{
    const std::string form = "name=%D5%E2&x=1";
    const auto response = rawExchange(
        sampleWeb().port(),
        rawRequestText("POST", Faults + "/form", "HTTP/1.0",
                       "Content-Type: application/x-www-form-urlencoded\r\nX-Probe: 42\r\n", form));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "name=\xD5\xE2\nx=1\n");
    const auto log = sampleWeb().log();
    EXPECT_NE(log.find("\"path\": \"/form\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"body\": \"" + form + "\""), std::string::npos) << log;
    EXPECT_NE(log.find("X-Probe: 42"), std::string::npos) << log;
}

// oneSocket tells whether the three requests reuse one connection; connections is how many TCP
// connections the server should have counted for them.
struct ConnectionCase {
    const char* version;
    const char* headers;
    bool oneSocket;
    int connections;
};

TEST_F(SampleWebTest, ConnectionsAreCountedPerTcpConnection)
{
    // HTTP/1.1 keeps the connection open by default, and HTTP/1.0 only with keep-alive. With
    // "Connection: close", or plain 1.0, the server closes after each answer, so three requests
    // need three connections.
    const ConnectionCase cases[] = {
        {"HTTP/1.1", "", true, 1},
        {"HTTP/1.0", "Connection: keep-alive\r\n", true, 1},
        {"HTTP/1.1", "Connection: close\r\n", false, 3},
        {"HTTP/1.0", "", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.headers);
        // Reset for every row, so each row's counts start from zero.
        sampleWeb().reset();
        const auto request = rawRequestText("GET", Faults + "/ok", c.version, c.headers);
        if (c.oneSocket) {
            RawConnection connection(sampleWeb().port());
            for (int i = 0; i < 3; ++i) {
                connection.send(request);
                EXPECT_EQ(connection.readResponse().status, 200);
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                RawConnection connection(sampleWeb().port());
                connection.send(request);
                EXPECT_EQ(connection.readResponse().status, 200);
                EXPECT_TRUE(connection.peerClosed());
            }
        }
        // The request count is always 3; only the connection count tells the rows apart.
        EXPECT_EQ(sampleWeb().requests("faults.inkreel.test"), 3);
        EXPECT_EQ(sampleWeb().connections("faults.inkreel.test"), c.connections);
    }
}

// A key set through sampleWeb() is read back through the control path with its URL-encoded form
// (%20 for the space, %2F for the slash). After a reset the key is gone and control() throws.
TEST_F(SampleWebTest, StateSetForSitesIsKeptUntilReset)
{
    sampleWeb().set("comic 7/chapters", "12 & more");
    EXPECT_EQ(sampleWeb().control("/get?key=comic%207%2Fchapters"), "12 & more");
    sampleWeb().reset();
    EXPECT_THROW(sampleWeb().control("/get?key=comic%207%2Fchapters"), std::runtime_error);
}

// A forked child starts the server and exits without stopping it. The subreaper flag makes the
// orphaned server this process's child, so waitpid can see it end.
TEST(SampleWebLifetime, ServerEndsWithTheProcessThatStartedIt)
{
    // The orphaned server becomes our child, so we can wait for it.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The pipe carries the server's pid from the forked child to this process; it stays -1 when
    // the construction throws.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        pid_t server = -1;
        try {
            SampleWeb web;
            server = web.pid();
            (void)!::write(report[1], &server, sizeof server);
            ::_exit(0); // ends with `web` never stopped, like a crashed test process
        } catch (...) {
            (void)!::write(report[1], &server, sizeof server);
            ::_exit(1);
        }
    }
    ::close(report[1]);
    // Stays -1 when the child wrote nothing, which the assertion below turns into a failure.
    pid_t server = -1;
    (void)!::read(report[0], &server, sizeof server);
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(server, 0);

    int status = 0;
    pid_t ended = 0;
    // Polls every 50 ms for at most 400 rounds, about 20 seconds.
    for (int i = 0; i < 400 && ended == 0; ++i) {
        ended = ::waitpid(server, &status, WNOHANG);
        if (ended == 0)
            ::usleep(50000);
    }
    // A server that is still running is killed here, so it does not outlive the test; the
    // expectation below then fails.
    if (ended == 0) {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
    }
    EXPECT_EQ(ended, server) << "the server outlived the process that started it";
    // The server must end by exiting, not from a signal.
    EXPECT_TRUE(WIFEXITED(status));
}

} // namespace
