// SPDX-License-Identifier: GPL-3.0-or-later
// One request to a host at a time across clients that share a gate.
#include "platform/hostgate.h"
#include "platform/httpclient.h"
#include "support/sampleweb.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* kHost = "faults.inkreel.test";

// Two clients asking the slow host five times each, side by side.
void AskSideBySide(HostGate* gate)
{
    std::vector<std::thread> threads;
    for (int c = 0; c < 2; ++c) {
        threads.emplace_back([gate] {
            HttpClient client;
            client.setProxy("127.0.0.1", sampleWeb().port());
            client.setHostGate(gate);
            for (int i = 0; i < 5; ++i) {
                std::string body;
                client.get(std::string("http://") + kHost + "/ok", body);
                EXPECT_NE(body.find("ok"), std::string::npos);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

TEST(HostGate, ClientsSharingAGateNeverAskOneHostTwiceAtOnce)
{
    // Without a gate the server does see two at once, so it can tell.
    sampleWeb().reset();
    sampleWeb().set(std::string("slow.") + kHost, "100");
    AskSideBySide(nullptr);
    EXPECT_EQ(sampleWeb().peak(kHost), 2);

    sampleWeb().reset();
    sampleWeb().set(std::string("slow.") + kHost, "100");
    HostGate gate;
    AskSideBySide(&gate);
    EXPECT_EQ(sampleWeb().peak(kHost), 1);
    EXPECT_EQ(sampleWeb().requests(kHost), 10);
}

TEST(HostGate, HostOfUrl)
{
    const std::pair<const char*, const char*> rows[] = {
        {"http://www.Comic6.test/comic/88/", "www.comic6.test"},
        {"http://user@host.test:8080/x?y", "host.test"},
        {"host.test/path", "host.test"},
        {"http://host.test?q=1", "host.test"},
        {"", ""},
    };
    for (const auto& [url, host] : rows)
        EXPECT_EQ(HostOfUrl(url), host) << url;
}
