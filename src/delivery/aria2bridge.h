// SPDX-License-Identifier: GPL-3.0-or-later
// The download-manager buttons on Linux: servers under the ProgIDs the hand-off creates that pass
// its links on to aria2 over JSON-RPC.
#pragma once

#include "drivers/mainview.h"
#include "platform/aria2rpc.h"
#include "platform/automation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// While it lives, "JetCar.Netscape" (the FlashGet button) and "ThunderAgent.Agent.1" (the Thunder
// button) in `registry` hand their links to aria2: "AddUrlList" sends its whole list, Thunder's
// "AddTask4" calls are gathered between "CancelTasks" and sent by "CommitTasks2"; each batch is one
// RPC. At every hand-off the endpoint is read anew, and the view gives the save folder, the title,
// the page client's proxy and the collected chapters: each link is placed, and sent with its
// cookie, by the chapter it came from. The pump lets the view process its messages and ends the
// call when the window closes. A batch aria2 does not take makes the call throw, after its
// reason (UTF-8) went to `failed`, so the button shows its failure status.
class Aria2Bridge {
public:
    using EndpointSource = std::function<Aria2Endpoint()>;
    using FailureSink = std::function<void(const std::string& reason)>;

    Aria2Bridge(AutomationRegistry& registry, MainView& view, EndpointSource endpoint, FailureSink failed);
    // Takes both ProgIDs away again, unless another owner has registered them since.
    ~Aria2Bridge();
    Aria2Bridge(const Aria2Bridge&) = delete;
    Aria2Bridge& operator=(const Aria2Bridge&) = delete;

    static constexpr const char* FlashGetProgId = "JetCar.Netscape";
    static constexpr const char* ThunderProgId = "ThunderAgent.Agent.1";

private:
    AutomationRegistry& m_registry;
    std::uint64_t m_flashGet = 0;
    std::uint64_t m_thunder = 0;
};
