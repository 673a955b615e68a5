// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli scan: the analysis and its chapter list, newest first.
#include "cli/analysisstep.h"
#include "cli/output.h"

#include <cstdio>

namespace {

// The address of chapter i; the lists are parallel, but a scraper that breaks off may leave one short.
std::string ChapterUrl(const SharedState& state, size_t i)
{
    return i < state.ChapterUrls.size() ? state.ChapterUrls[i] : "";
}

} // namespace

int ScanCommand(const CommandOptions& options)
{
    const auto view = ViewFor(options);
    if (const int code = Analyse(*view, options.url))
        return code;
    const SharedState& state = view->state();
    if (options.json) {
        nlohmann::ordered_json chapters = nlohmann::ordered_json::array();
        for (size_t i = 0; i < state.ChapterNames.size(); ++i)
            chapters.push_back({{"number", i + 1}, {"name", Utf8(state.ChapterNames[i])}, {"url", Utf8(ChapterUrl(state, i))}});
        PrintJson({{"code", state.SiteCode},
                   {"title", Utf8(view->title())},
                   {"state", Utf8(view->infoText())},
                   {"update", Utf8(view->updateText())},
                   {"chapters", chapters}});
        return 0;
    }
    PrintOut("site:     " + std::to_string(state.SiteCode));
    PrintOut("title:    " + view->title());
    PrintOut("state:    " + view->infoText());
    PrintOut("update:   " + view->updateText());
    PrintOut("chapters: " + std::to_string(state.ChapterNames.size()));
    for (size_t i = 0; i < state.ChapterNames.size(); ++i)
        PrintOut(std::to_string(i + 1) + "\t" + state.ChapterNames[i] + "\t" + ChapterUrl(state, i));
    return 0;
}
