// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl-C for the command line: the first asks the running command to stop at its next test
// point, as closing the window does; the second ends the program at once.
#pragma once

// Installs the SIGINT handler (once). Never fails.
void InstallInterruptHandler();
// True once Ctrl-C was pressed. Safe from any thread.
bool Interrupted();

// The exit code of a command that Ctrl-C ended.
inline constexpr int kInterruptedExit = 130;
