// SPDX-License-Identifier: GPL-3.0-or-later
// aria2's JSON-RPC over the program's HTTP client; every call goes inside one system.multicall.
#include "platform/aria2rpc.h"

#include "platform/httpclient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <random>
#include <utility>

namespace {

using json = nlohmann::json;

// The secret goes first in every call's parameters; aria2 without a secret ignores it.
json Call(const Aria2Endpoint& endpoint, const char* method, json params)
{
    if (!endpoint.secret.empty())
        params.insert(params.begin(), "token:" + endpoint.secret);
    return {{"methodName", method}, {"params", std::move(params)}};
}

bool IsFault(const json& answer)
{
    return answer.is_object() && answer.contains("message");
}

std::string FaultMessage(const json& fault)
{
    const json& message = fault.at("message");
    return message.is_string() ? message.get<std::string>() : message.dump();
}

// aria2 names a refused secret "Unauthorized".
bool IsUnauthorized(const json& fault)
{
    return FaultMessage(fault) == "Unauthorized";
}

// An id of its own for every call, so that an answer meant for another request is never taken.
std::string NewCallId()
{
    static std::atomic<unsigned> counter{0};
    static const unsigned session = std::random_device{}();
    return "inkreel-" + std::to_string(session) + "-" + std::to_string(++counter);
}

// Ends the call, headers and body together, once `timeoutMs` have passed: a trickling answer
// would otherwise hold the caller until the body cap.
std::function<void()> DeadlinePump(const Aria2Endpoint& endpoint)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(endpoint.timeoutMs);
    return [deadline, timeoutMs = endpoint.timeoutMs, pump = endpoint.pump, address = endpoint.address] {
        if (pump)
            pump();
        if (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline)
            throw Aria2Error("aria2 does not answer: POST " + address + " brought no whole answer within " +
                             std::to_string(timeoutMs) + " ms");
    };
}

// The calls go inside system.multicall even when there is only one: the multicall itself needs no
// secret, so aria2 answers 200 and a refused secret comes back as a readable fault, where a plain
// call would be refused with an HTTP error whose body the client does not pass on. Returns one
// answer per call: its result, or a fault object with "code" and "message".
std::vector<json> Multicall(const Aria2Endpoint& endpoint, json calls)
{
    const size_t count = calls.size();
    const std::string id = NewCallId();
    const json request = {{"jsonrpc", "2.0"},
                          {"id", id},
                          {"method", "system.multicall"},
                          {"params", json::array({std::move(calls)})}};
    HttpClient client;
    client.setHttp11(true);
    client.setConnectionHeader("close");
    client.setAccept("application/json");
    client.setReadTimeoutMs(endpoint.timeoutMs);
    // The RPC address is the user's own aria2, never reached through the proxy meant for sites.
    client.setProxy("", 0);
    client.setPump(DeadlinePump(endpoint));
    std::string body;
    try {
        client.postData(endpoint.address, "application/json",
                        request.dump(-1, ' ', false, json::error_handler_t::replace), body);
    } catch (const HttpError& error) {
        if (error.status < 0)
            throw Aria2Error(std::string("aria2 does not answer: ") + error.what());
        throw Aria2Error(std::string("aria2 refused the call: ") + error.what());
    }
    const json answer = json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        throw Aria2Error("aria2 answered with no JSON-RPC response at " + endpoint.address);
    const auto answerId = answer.find("id");
    const bool ownId = answerId != answer.end() && *answerId == id;
    // A call aria2 could not read is answered with a null id.
    const bool nullId = answerId != answer.end() && answerId->is_null();
    if (const auto error = answer.find("error"); error != answer.end() && IsFault(*error) && (ownId || nullId))
        throw Aria2Error("aria2 rejected the call: " + FaultMessage(*error));
    if (!ownId)
        throw Aria2Error("aria2 answered another request (id " +
                         (answerId == answer.end() ? std::string("missing") : answerId->dump().substr(0, 80)) +
                         ") at " + endpoint.address);
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_array() || result->size() != count)
        throw Aria2Error("aria2 answered the calls with something else: " + answer.dump().substr(0, 200));
    return result->get<std::vector<json>>();
}

json AddUriCall(const Aria2Endpoint& endpoint, const Aria2Download& download)
{
    json options = json::object();
    if (!download.dir.empty())
        options["dir"] = download.dir;
    if (!download.out.empty())
        options["out"] = download.out;
    if (!download.headers.empty())
        options["header"] = download.headers;
    if (!download.allProxy.empty())
        options["all-proxy"] = download.allProxy;
    return Call(endpoint, "aria2.addUri", json::array({json::array({download.uri}), std::move(options)}));
}

} // namespace

namespace aria2 {

std::string GetVersion(const Aria2Endpoint& endpoint)
{
    const std::vector<json> answers = Multicall(endpoint, json::array({Call(endpoint, "aria2.getVersion", json::array())}));
    const json& answer = answers.front();
    if (IsFault(answer)) {
        if (IsUnauthorized(answer))
            throw Aria2Error("aria2 refused the RPC secret (" + FaultMessage(answer) + ")");
        throw Aria2Error("aria2 rejected aria2.getVersion: " + FaultMessage(answer));
    }
    // A call's result comes wrapped in an array of its own.
    if (answer.is_array() && answer.size() == 1 && answer[0].is_object()) {
        const auto version = answer[0].find("version");
        if (version != answer[0].end() && version->is_string())
            return version->get<std::string>();
    }
    throw Aria2Error("aria2 answered aria2.getVersion without a version");
}

void AddUris(const Aria2Endpoint& endpoint, const std::vector<Aria2Download>& downloads)
{
    if (downloads.empty())
        return;
    json calls = json::array();
    for (const Aria2Download& download : downloads)
        calls.push_back(AddUriCall(endpoint, download));
    const std::vector<json> answers = Multicall(endpoint, std::move(calls));
    size_t rejected = 0;
    size_t unauthorized = 0;
    const json* first = nullptr;
    for (const json& answer : answers) {
        if (!IsFault(answer))
            continue;
        ++rejected;
        unauthorized += IsUnauthorized(answer) ? 1 : 0;
        if (!first)
            first = &answer;
    }
    if (rejected == 0)
        return;
    if (unauthorized == answers.size())
        throw Aria2Error("aria2 refused the RPC secret (" + FaultMessage(*first) + ")");
    throw Aria2Error("aria2 rejected " + std::to_string(rejected) + " of " + std::to_string(answers.size()) +
                     " links: " + FaultMessage(*first));
}

} // namespace aria2
