// SPDX-License-Identifier: GPL-3.0-or-later
// The two deliveries that pass the collected links to an outside download manager.
#pragma once

#include "drivers/mainview.h"
#include "platform/automation.h"

// The FlashGet button: collects the ticked chapters' links and hands them over. Shows
// "添加到FlashGet完成" in blue, or "添加到FlashGet失败" in red when FlashGet refused them; empties
// AllLinks and ends the busy state. Does nothing without a ticked chapter; stops without a
// status while the window closes. An error of the collection is rethrown (busy state ended).
void HandToFlashGet(MainView& view, const AutomationRegistry& registry = AutomationRegistry::system());
// The Thunder button: as HandToFlashGet, with "添加到迅雷完成" in blue, or "添加到迅雷失败" in
// red when there was no link or Thunder refused them.
void HandToThunder(MainView& view, const AutomationRegistry& registry = AutomationRegistry::system());

// The steps after the collection, on AllLinks as they stand.
void PassLinksToFlashGet(MainView& view, const AutomationRegistry& registry = AutomationRegistry::system());
void PassLinksToThunder(MainView& view, const AutomationRegistry& registry = AutomationRegistry::system());
