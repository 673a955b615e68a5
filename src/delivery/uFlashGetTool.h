// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-off of picture links to FlashGet through its automation object.
#pragma once

#include "analysis/sharedstate.h"
#include "platform/automation.h"

#include <string>

class TJetCar {
public:
    // Hands FlashGet one array of texts by reference: the referer, then the entries in order
    // (link, name, link, name …), all GBK here and passed on in UTF-8. Calls "AddUrlList" on
    // "JetCar.Netscape", and on "FG2CatchUrl.Netscape" when creating or calling the first fails.
    // Throws AutomationError when both fail.
    static void AddLinks(TextList entries, const std::string& referer,
                         const AutomationRegistry& registry = AutomationRegistry::system());
};
