#pragma once

#include <string>

// An advisory lock on a folder (flock), held while it lives, that every copy of the game
// takes before it reads and rewrites a shared file there. It waits a few seconds at most: a
// holder that is stopped and never lets go costs this step its lock, never the game a freeze.
class FolderLock {
public:
    // Take the lock of this folder, waiting up to `waitMs` for another holder.
    explicit FolderLock(const std::string& folder, int waitMs = 3000);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether the lock is held (false: the folder cannot be opened, or the wait ran out).
    bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};
