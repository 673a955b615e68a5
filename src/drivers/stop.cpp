// SPDX-License-Identifier: GPL-3.0-or-later
// How a stopped operation asks to end and how it ends.
#include "drivers/stop.h"

#include "platform/httpclient.h"
#include "text/gbk.h"

void RequestStop(MainView& view)
{
    view.state().StopRequested = true;
    view.pageClient().disconnect();
}

bool EndIfStopped(MainView& view)
{
    SharedState& state = view.state();
    if (!state.StopRequested || state.CancelFlag)
        return false;
    state.ClearCollected();
    view.showProgressPanel(false);
    view.setBusy(false);
    view.setStatus(Gbk("已停止"), StatusColour::Failure);
    return true;
}
