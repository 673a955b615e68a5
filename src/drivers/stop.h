// SPDX-License-Identifier: GPL-3.0-or-later
// The stop command: the running operation ends at its next test point and the window stays.
#pragma once

#include "drivers/mainview.h"

// Asks the running operation to end: StopRequested, and a request the page client waits on ends
// at once.
void RequestStop(MainView& view);

// A new operation begins: a stop asked of the one before no longer counts.
inline void BeginOperation(SharedState& state)
{
    state.StopRequested = false;
}

// After an operation's loops: true when the user stopped it (and the window is not closing);
// then what it gathered is not delivered, the busy state ends and the status reads "已停止".
bool EndIfStopped(MainView& view);
// After an operation's loops: true when it must not go on to deliver, because the window is
// closing or the user stopped it (which EndIfStopped then reports).
inline bool OperationEnded(MainView& view)
{
    return EndIfStopped(view) || view.state().CancelFlag;
}
