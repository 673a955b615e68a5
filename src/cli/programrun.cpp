// SPDX-License-Identifier: GPL-3.0-or-later
// fork, exec and a pipe for the output.
#include "cli/programrun.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

ProgramResult RunProgram(const std::vector<std::string>& words)
{
    ProgramResult result;
    // No words means status -1 and no output.
    if (words.empty())
        return result;
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int out[2];
    // O_CLOEXEC closes both pipe ends in the child at exec; the copy made by dup2 onto fd 1
    // carries no such flag, so the program's stdout survives.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    if (pid == 0) {
        // Input and standard error go to /dev/null; 127 is the exit status when execvp fails.
        const int none = ::open("/dev/null", O_RDWR);
        ::dup2(none, 0);
        ::dup2(out[1], 1);
        ::dup2(none, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    // EOF only arrives once every write end is closed, which is why the parent closes its own copy
    // before reading.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    // waitpid is retried while a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal leaves the status at -1.
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}
