// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen chapters that gave no picture link, told on stderr.
#pragma once

#include "cli/consoleview.h"
#include "drivers/linkcollection.h"

#include <string>
#include <vector>

// Watches a link collection for chapters without links. The window says nothing of them; a
// command line run must, or an empty result looks like success.
class EmptyChapters {
public:
    // A sink for CollectLinks that notes every chapter without links and then passes the chapter
    // on to `next` (when given).
    ChapterLinksSink watch(ChapterLinksSink next = nullptr);
    bool any() const { return !m_names.empty(); }
    // Names each chapter that gave no link on stderr, and where the site needs a login that the
    // settings do not give, says so. False (nothing printed) when every chapter gave links.
    bool report(ConsoleView& view) const;

private:
    std::vector<std::string> m_names; // GBK, in the order they were collected
};
