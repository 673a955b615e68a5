// SPDX-License-Identifier: GPL-3.0-or-later
// FlashGet hand-off: one "AddUrlList" call with the referer and the link entries.
#include "delivery/uFlashGetTool.h"

#include "text/codepage.h"

#include <utility>

namespace {

void AddUrlList(const char* progId, const AutomationValue& list, const AutomationRegistry& registry)
{
    AutomationObject flashGet(progId, registry);
    flashGet.call("AddUrlList", {list});
}

} // namespace

void TJetCar::AddLinks(TextList entries, const std::string& referer, const AutomationRegistry& registry)
{
    std::vector<std::string> texts;
    texts.reserve(entries.size() + 1);
    texts.push_back(codepage::GbkToUtf8(referer));
    for (const std::string& entry : entries)
        texts.push_back(codepage::GbkToUtf8(entry));
    TextList().swap(entries);
    const AutomationValue list = AutomationValue::arrayByReference(std::move(texts));
    try {
        AddUrlList("JetCar.Netscape", list, registry);
    } catch (const AutomationError&) {
        // Older FlashGet versions register only the second object.
        AddUrlList("FG2CatchUrl.Netscape", list, registry);
    }
}
