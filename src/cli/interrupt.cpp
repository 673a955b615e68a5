// SPDX-License-Identifier: GPL-3.0-or-later
// The SIGINT handler: only an atomic flag, read by the loops' test points.
#include "cli/interrupt.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

// A signal handler can reach nothing else; lock-free, so safe to touch from it.
std::atomic<int> g_presses{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnInterrupt(int)
{
    if (g_presses.fetch_add(1) > 0)
        _exit(kInterruptedExit);
    static const char note[] = "\ninkreel-cli: stopping (Ctrl-C again to quit at once)\n";
    const ssize_t ignored = write(STDERR_FILENO, note, sizeof note - 1);
    (void)ignored;
}

} // namespace

void InstallInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted()
{
    return g_presses.load() > 0;
}
