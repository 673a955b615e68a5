// SPDX-License-Identifier: GPL-3.0-or-later
// Runs another program (systemctl) without a shell and gathers what it prints.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;    // exit status; -1 when it could not be started or did not exit normally
    std::string output; // its standard output
};

// Runs `words` (the program, found on PATH, then its arguments) with no input; its standard error
// is dropped. Waits for it to end. Never throws.
ProgramResult RunProgram(const std::vector<std::string>& words);
