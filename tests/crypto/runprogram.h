// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program with a given stdin and collects its exit status, stdout and stderr (for the tool tests).
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/tempfolder.h"

extern char** environ;

struct ProgramResult {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};


// Runs argv[0] (looked up on PATH when it has no '/') with stdinText as its input.
inline ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinText = "")
{
    TempFolder io;
    const std::string in = io.write("stdin", stdinText).string();
    const std::string out = (io.path() / "stdout").string();
    const std::string err = (io.path() / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t child = 0;
    const int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + argv[0]);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);

    ProgramResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = io.read("stdout");
    result.err = io.read("stderr");
    return result;
}

// The full path of a program on PATH, or "" when there is none.
inline std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(begin, end - begin)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        begin = end + 1;
    }
    return "";
}
