// SPDX-License-Identifier: GPL-3.0-or-later
// flock on a lock file.
#include "platform/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const std::string& nativePath, Mode mode)
{
    // O_NOFOLLOW makes a symlink at the path fail the open. O_CLOEXEC keeps child processes from
    // inheriting the descriptor, and with it the lock.
    m_fd = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    const int operation = mode == Mode::Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    int result;
    // Retries only when a signal interrupts.
    while ((result = ::flock(m_fd, operation)) != 0 && errno == EINTR) {
    }
    m_held = result == 0;
    // EWOULDBLOCK comes only with LOCK_NB, so Wait never reports busy.
    m_busy = !m_held && errno == EWOULDBLOCK;
}

FileLock::~FileLock()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
