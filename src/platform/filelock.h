// SPDX-License-Identifier: GPL-3.0-or-later
// An exclusive lock on a lock file, held while the object lives; the kernel drops it when the
// holder dies, so a run that was killed never blocks the next one.
#pragma once

#include <string>

class FileLock {
public:
    enum class Mode { Wait, Try };

    // Opens (creating it, mode 0600) the file at `nativePath` and locks it; Wait blocks until the
    // lock is free, Try gives up at once when another holds it. held() says whether it worked: a
    // file that cannot be opened (no folder, no rights) or a lock held elsewhere (Try) is not held.
    FileLock(const std::string& nativePath, Mode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return m_held; }
    // True when Try failed because another process (or descriptor) holds the lock.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_held = false;
    bool m_busy = false;
};
