// SPDX-License-Identifier: GPL-3.0-or-later
// FlashGet and Thunder deliveries: collect, build the hand-off lists, report.
#include "delivery/managerhandoff.h"

#include "drivers/linkcollection.h"
#include "drivers/stop.h"
#include "delivery/uFlashGetTool.h"
#include "delivery/uThunder.h"
#include "text/gbk.h"

#include <functional>
#include <utility>

namespace {

void Finish(MainView& view, const char* text, StatusColour colour)
{
    view.setStatus(Gbk(text), colour);
    view.setBusy(false);
    view.state().ClearCollected();
}

// Collects the links; false when nothing is to be delivered because the window closes.
bool Collect(MainView& view)
{
    if (!AnyChapterTicked(view))
        return false;
    CollectLinks(view);
    return !OperationEnded(view);
}

// Hands every collected picture to `add` with its chapter, letting messages run before each;
// false when the window is closing.
bool ForEachPicture(MainView& view, const std::function<void(const ChapterRecord& chapter, size_t i)>& add)
{
    SharedState& state = view.state();
    for (const ChapterRecord& chapter : state.CollectedChapters) {
        for (size_t i = 0; i < chapter.links.size(); ++i) {
            view.processMessages();
            if (state.Ending())
                return false;
            add(chapter, i);
        }
    }
    return !state.Ending();
}

} // namespace

void HandToFlashGet(MainView& view, const AutomationRegistry& registry)
{
    if (Collect(view))
        PassLinksToFlashGet(view, registry);
}

void HandToThunder(MainView& view, const AutomationRegistry& registry)
{
    if (Collect(view))
        PassLinksToThunder(view, registry);
}

void PassLinksToFlashGet(MainView& view, const AutomationRegistry& registry)
{
    // One list per stretch of chapters that share a Referer: FlashGet takes one for its list.
    std::vector<std::pair<std::string, TextList>> lists;
    const bool collected = ForEachPicture(view, [&](const ChapterRecord& chapter, size_t i) {
        if (lists.empty() || lists.back().first != chapter.referer)
            lists.emplace_back(chapter.referer, TextList());
        lists.back().second.push_back(chapter.links[i]);
        lists.back().second.push_back(chapter.fileNames[i]);
    });
    if (!collected) {
        EndIfStopped(view);
        return;
    }
    try {
        for (auto& [referer, entries] : lists)
            TJetCar::AddLinks(std::move(entries), referer, registry);
    } catch (const AutomationError&) {
        if (EndIfStopped(view))
            return;
        return Finish(view, "添加到FlashGet失败", StatusColour::Failure);
    }
    Finish(view, "添加到FlashGet完成", StatusColour::Success);
}

void PassLinksToThunder(MainView& view, const AutomationRegistry& registry)
{
    SharedState& state = view.state();
    const bool collected = ForEachPicture(view, [](const ChapterRecord&, size_t) {});
    if (!collected) {
        EndIfStopped(view);
        return;
    }
    if (PictureCount(state.CollectedChapters) > 0 && Thunder::AddTasks(state.CollectedChapters, registry))
        return Finish(view, "添加到迅雷完成", StatusColour::Success);
    if (EndIfStopped(view))
        return;
    Finish(view, "添加到迅雷失败", StatusColour::Failure);
}
