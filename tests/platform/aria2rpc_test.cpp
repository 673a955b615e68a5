// SPDX-License-Identifier: GPL-3.0-or-later
// aria2's JSON-RPC: the batch as one multicall, the reasons a call fails, and a real aria2c.
#include "platform/aria2rpc.h"
#include "support/aria2daemon.h"
#include "support/localhttpserver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using json = nlohmann::json;

// A stand-in for aria2 that answers every call with `body` (status 200 unless given); a JSON
// object without an "id" gets the request's, as aria2 answers.
LocalHttpServer::Handler Answer(std::string body, int status = 200, int delayMs = 0)
{
    // The lambda captures body, status and delayMs by value, so the handler keeps working after
    // Answer returns. Both parses pass allow_exceptions = false, so a body or request that is not
    // JSON (the "<html>" row) gives a discarded value rather than an exception, and the text goes
    // out unchanged.
    return [=](const LocalHttpServer::Request& request) {
        std::string text = body;
        json answer = json::parse(body, nullptr, false);
        const json call = json::parse(request.body, nullptr, false);
        // The request's id is copied only when the answer has no "id" key at all. An answer that
        // names its own id, even "id":null, keeps it, which is how the failure rows produce
        // "answered another request".
        if (answer.is_object() && !answer.contains("id") && call.is_object() && call.contains("id")) {
            answer["id"] = call["id"];
            text = answer.dump();
        }
        LocalHttpServer::Reply reply = LocalHttpServer::response(status, text, {"Content-Type: application/json-rpc"});
        // A reply held back longer than the endpoint's timeout is how the "does not answer" row is
        // produced, for example 3000 ms against 300 ms.
        reply.delayMs = delayMs;
        return reply;
    };
}

Aria2Endpoint At(const std::string& address, const std::string& secret = "")
{
    Aria2Endpoint endpoint;
    endpoint.address = address;
    endpoint.secret = secret;
    // This is a generous default for calls that should succeed; the failure and deadline tests
    // lower it on their own copy.
    endpoint.timeoutMs = 5000;
    return endpoint;
}

// The first download sets every field and the second leaves them all empty. The expected multicall
// below shows that empty fields are left out of the options, so the second call's options are {}.
const std::vector<Aria2Download> kTwo = {
    {"http://pic.test/a/1.jpg", "/save/down/T/T_C", "T_C_0001.jpg", {"Referer: http://r/", "Cookie: sid=1"},
     "http://127.0.0.1:3128"},
    {"http://pic.test/a/2.jpg", "", "", {}, ""},
};

// The message of the Aria2Error `call` throws; "" when it throws none.
template <typename Call>
std::string Reason(Call call)
{
    // Only Aria2Error is caught and turned into its message; any other exception passes through to
    // the test.
    try {
        call();
    } catch (const Aria2Error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(Aria2Rpc, TheWholeBatchGoesInOneMulticallWithEachDownloadsOptions)
{
    // The same batch is checked with a secret and without one, to show that the token parameter is
    // added only when a secret is set.
    for (const std::string secret : {"s3cret", ""}) {
        // Two results for two addUri calls, so AddUris returns normally and the test can inspect
        // the request.
        LocalHttpServer aria2(Answer(R"({"jsonrpc":"2.0","result":[["g1"],["g2"]]})"));
        aria2::AddUris(At(aria2.url("/jsonrpc"), secret), kTwo);

        const auto requests = aria2.requests();
        ASSERT_EQ(requests.size(), 1u) << secret;
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].target, "/jsonrpc");
        EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
        const json call = json::parse(requests[0].body);
        EXPECT_EQ(call["method"], "system.multicall");
        // With a secret, "token:<secret>" becomes the first parameter of each inner aria2.addUri
        // call. With no secret nothing is prepended, not even an empty token.
        const json token = secret.empty() ? json::array() : json::array({"token:" + secret});
        const auto withToken = [&](json params) {
            json all = token;
            for (json& p : params)
                all.push_back(std::move(p));
            return all;
        };
        const json expected = json::array({
            {{"methodName", "aria2.addUri"},
             {"params", withToken(json::array({json::array({"http://pic.test/a/1.jpg"}),
                                               {{"dir", "/save/down/T/T_C"},
                                                {"out", "T_C_0001.jpg"},
                                                {"header", {"Referer: http://r/", "Cookie: sid=1"}},
                                                {"all-proxy", "http://127.0.0.1:3128"}}}))}},
            {{"methodName", "aria2.addUri"},
             {"params", withToken(json::array({json::array({"http://pic.test/a/2.jpg"}), json::object()}))}},
        });
        // system.multicall takes a single parameter, the array of calls, so params is an array
        // that wraps the expected array.
        EXPECT_EQ(call["params"], json::array({expected})) << call.dump(1);
    }
    // An empty batch must not reach the server at all; requests() staying empty proves that no
    // call was made.
    LocalHttpServer idle(Answer("{}"));
    aria2::AddUris(At(idle.url("/jsonrpc")), {});
    EXPECT_TRUE(idle.requests().empty()) << "an empty batch asks nothing";
}

TEST(Aria2Rpc, EachWayACallFailsHasItsReason)
{
    const std::string unauthorized = R"({"code":1,"message":"Unauthorized"})";
    // Each row is one way the server can answer, plus the prefix the error message must start
    // with. Every row uses the same two-download batch and the secret "s3cret".
    struct Row {
        std::string body;
        int status;
        int delayMs;
        const char* reason;
    } rows[] = {
        {R"({"result":[)" + unauthorized + "," + unauthorized + "]}", 200, 0, "aria2 refused the RPC secret (Unauthorized)"},
        {R"({"result":[["g1"],{"code":1,"message":"No URI to download."}]})", 200, 0,
         "aria2 rejected 1 of 2 links: No URI to download."},
        {R"({"id":null,"error":{"code":-32700,"message":"Parse error."}})", 200, 0, "aria2 rejected the call: Parse error."},
        // An answer to another request is no answer to this one, whatever it says.
        {R"({"id":"inkreel","result":[["g1"],["g2"]]})", 200, 0, "aria2 answered another request (id \"inkreel\")"},
        {R"({"id":7,"error":{"code":1,"message":"Unauthorized"}})", 200, 0, "aria2 answered another request (id 7)"},
        {R"({"id":null,"result":[["g1"],["g2"]]})", 200, 0, "aria2 answered another request (id null)"},
        {R"({"result":[["g1"]]})", 200, 0, "aria2 answered the calls with something else"},
        {"<html>not here</html>", 200, 0, "aria2 answered with no JSON-RPC response"},
        {"", 404, 0, "aria2 refused the call: POST"},
        {"{}", 200, 3000, "aria2 does not answer: POST"},
    };
    for (const Row& row : rows) {
        LocalHttpServer aria2(Answer(row.body, row.status, row.delayMs));
        Aria2Endpoint endpoint = At(aria2.url("/jsonrpc"), "s3cret");
        // 300 ms is far below the 3000 ms row's delay, so that row fails on the deadline while the
        // other rows answer at once.
        endpoint.timeoutMs = 300;
        const std::string reason = Reason([&] { aria2::AddUris(endpoint, kTwo); });
        // rfind(prefix, 0) == 0 checks that the message starts with the prefix; text after it,
        // such as the address, is allowed.
        EXPECT_EQ(reason.rfind(row.reason, 0), 0u) << reason;
        // Every request carries "token:s3cret", yet no error message may repeat the secret.
        EXPECT_EQ(reason.find("s3cret"), std::string::npos) << reason;
    }
    // FreeLocalPort gives a port with nothing listening. A refused connection is reported with the
    // same "does not answer" reason as a timeout.
    const std::string refused = Reason([] { aria2::AddUris(At("http://127.0.0.1:" + std::to_string(FreeLocalPort()) + "/jsonrpc"), kTwo); });
    EXPECT_EQ(refused.rfind("aria2 does not answer: POST", 0), 0u) << refused;
}

TEST(Aria2Rpc, EachCallHasAnIdOfItsOwnAndOnlyItsAnswerCounts)
{
    std::vector<std::string> ids;
    LocalHttpServer aria2(Answer(R"({"result":[["g1"],["g2"]]})"));
    for (int call = 0; call < 2; ++call)
        aria2::AddUris(At(aria2.url("/jsonrpc")), kTwo);
    for (const auto& request : aria2.requests())
        ids.push_back(json::parse(request.body).at("id").get<std::string>());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);

    // The answer the first call got, given again to a second call.
    LocalHttpServer stale([&](const LocalHttpServer::Request&) {
        // This server replays the first call's id word for word, so only an exact id match can
        // tell this stale answer from a real one.
        return LocalHttpServer::response(200, R"({"id":")" + ids[0] + R"(","result":[["g1"],["g2"]]})");
    });
    const std::string reason = Reason([&] { aria2::AddUris(At(stale.url("/jsonrpc")), kTwo); });
    EXPECT_EQ(reason.rfind("aria2 answered another request", 0), 0u) << reason;
}

TEST(Aria2Rpc, ATricklingAnswerEndsAtTheWholeCallsDeadline)
{
    // Headers at once, then the body a piece a second, well above the crawl limit, for a minute.
    const std::string body = R"({"result":[["g1"],["g2"]]})" + std::string(120 * 2048, ' ');
    // The request's id is spliced in where the body's leading "{" was. The reply is then sent as
    // 2048-byte pieces: the first at once, each later one after 1000 ms. Bytes keep arriving, so
    // only a deadline on the whole call can end the wait.
    LocalHttpServer aria2([&](const LocalHttpServer::Request& request) {
        const json call = json::parse(request.body);
        const std::string text = R"({"id":)" + call.at("id").dump() + body.substr(1);
        LocalHttpServer::Reply reply;
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n";
        for (size_t at = 0; at < text.size(); at += 2048)
            reply.later.emplace_back(at == 0 ? 0 : 1000, text.substr(at, 2048));
        return reply;
    });
    Aria2Endpoint endpoint = At(aria2.url("/jsonrpc"));
    endpoint.timeoutMs = 1500;
    const std::string reason = Reason([&] { aria2::AddUris(endpoint, kTwo); });
    EXPECT_EQ(reason.rfind("aria2 does not answer: POST " + endpoint.address, 0), 0u) << reason;
    // The message names the whole-call deadline that expired, 1500 ms here.
    EXPECT_NE(reason.find("within 1500 ms"), std::string::npos) << reason;
}

TEST(Aria2Rpc, APumpThatThrowsEndsTheWait)
{
    struct Closing {};
    // A 10000 ms reply delay against a 20000 ms timeout means that, within the test, only the pump
    // can end the wait.
    LocalHttpServer aria2(Answer("{}", 200, 10000));
    Aria2Endpoint endpoint = At(aria2.url("/jsonrpc"));
    endpoint.timeoutMs = 20000;
    int pumps = 0;
    endpoint.pump = [&] {
        if (++pumps == 3)
            throw Closing();
    };
    // Closing is not an Aria2Error, and it comes out of GetVersion as it was thrown. The count of
    // 3 shows the pump is not called again after it throws.
    EXPECT_THROW(aria2::GetVersion(endpoint), Closing);
    EXPECT_EQ(pumps, 3);
}

TEST(Aria2Rpc, ARealAria2AnswersItsVersionOnlyToItsSecret)
{
    // This starts a real aria2c with the RPC secret "s3cret". A version beginning with "1." is
    // taken as a correct answer.
    Aria2Daemon daemon("s3cret");
    EXPECT_EQ(aria2::GetVersion(At(daemon.rpcAddress(), "s3cret")).rfind("1.", 0), 0u);
    const std::string wrong = Reason([&] { aria2::GetVersion(At(daemon.rpcAddress(), "wrong")); });
    EXPECT_EQ(wrong, "aria2 refused the RPC secret (Unauthorized)");
    const std::string batch = Reason([&] { aria2::AddUris(At(daemon.rpcAddress(), "wrong"), kTwo); });
    // A wrong secret in a batch gives exactly the same message as in a single call, with nothing
    // added.
    EXPECT_EQ(batch, "aria2 refused the RPC secret (Unauthorized)");
    daemon.stop();
    // Once the daemon is stopped, its address refuses connections, which is reported as "does not
    // answer".
    const std::string stopped = Reason([&] { aria2::GetVersion(At(daemon.rpcAddress(), "s3cret")); });
    EXPECT_EQ(stopped.rfind("aria2 does not answer: POST " + daemon.rpcAddress(), 0), 0u) << stopped;
}
