#include "platform/engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

FolderLock::FolderLock(const std::string& folder, int waitMs) {
#ifdef __EMSCRIPTEN__
    // The page is the only process on its files.
    (void)folder;
    (void)waitMs;
    held = true;
#else
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // Held for a read and a write of a small file: a millisecond between tries is plenty.
    for (int waited = 0;; ++waited) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) {
            return;
        }
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
#endif
}

FolderLock::~FolderLock() {
    if (fd >= 0) {
        // Closing lets go of the lock.
        close(fd);
    }
}
