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
    view.state().AllLinks.clear();
}

// Collects the links; false when nothing is to be delivered because the window closes.
bool Collect(MainView& view)
{
    if (!AnyChapterTicked(view))
        return false;
    CollectLinks(view);
    return !OperationEnded(view);
}

// Hands every collected link to `add`, letting messages run before each; false when the window
// is closing.
bool ForEachLink(MainView& view, const std::function<void(const std::string& link)>& add)
{
    SharedState& state = view.state();
    for (const std::string& link : state.AllLinks) {
        view.processMessages();
        if (state.Ending())
            return false;
        add(link);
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
    SharedState& state = view.state();
    TextList entries;
    const bool collected = ForEachLink(view, [&](const std::string& link) {
        entries.push_back(link);
        entries.push_back(PictureFileName(link));
    });
    if (!collected) {
        EndIfStopped(view);
        return;
    }
    if (!entries.empty()) {
        try {
            TJetCar::AddLinks(std::move(entries), state.LastUrl, registry);
        } catch (const AutomationError&) {
            if (EndIfStopped(view))
                return;
            return Finish(view, "添加到FlashGet失败", StatusColour::Failure);
        }
    }
    Finish(view, "添加到FlashGet完成", StatusColour::Success);
}

void PassLinksToThunder(MainView& view, const AutomationRegistry& registry)
{
    SharedState& state = view.state();
    TextList links;
    TextList names;
    const bool collected = ForEachLink(view, [&](const std::string& link) {
        links.push_back(link);
        names.push_back(PictureFileName(link));
    });
    if (!collected) {
        EndIfStopped(view);
        return;
    }
    if (!links.empty() && Thunder::AddTasks(links, names, state.LastUrl, state.PictureCookie, registry))
        return Finish(view, "添加到迅雷完成", StatusColour::Success);
    if (EndIfStopped(view))
        return;
    Finish(view, "添加到迅雷失败", StatusColour::Failure);
}
