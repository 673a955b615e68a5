// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-off of picture links to Thunder through its automation object.
#pragma once

#include "analysis/sharedstate.h"
#include "platform/automation.h"

#include <string>

class Thunder {
public:
    // Hands each link of the chapters with its picture name and its chapter's Referer and cookie
    // to "ThunderAgent.Agent.1": "CancelTasks", one "AddTask4" per link, "CommitTasks2"(1),
    // "CancelTasks". Texts are GBK here and passed on in UTF-8. Never throws: the first failing
    // step ends the hand-off and the result is false.
    static bool AddTasks(const ChapterRecords& chapters,
                         const AutomationRegistry& registry = AutomationRegistry::system());

    // The picture name without its folder part (up to a "\" or ":") and without its last extension.
    static std::string TaskComment(const std::string& name);
};
