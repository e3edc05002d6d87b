#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The app's persistent data folder (SDL's per-user folder, or --data-dir) and whole-file
// reading and writing.
class DataFolder {
public:
    // Use this folder (created if missing); empty for SDL's per-user folder.
    explicit DataFolder(const std::string& folder);

    // The folder path, without a trailing slash.
    const std::string& Path() const { return path; }
    // Whether files can be written there.
    bool Writable() const { return writable; }

    // The whole file, or nothing with the reason in error; with maxBytes, a longer file is
    // refused without reading more than one byte beyond it.
    static std::optional<std::string> ReadFile(const std::string& file, std::string* error,
                                               std::size_t maxBytes = 0);
    // Its first `bytes` bytes, fewer when it is shorter; empty when it cannot be read.
    static std::string ReadHead(const std::string& file, std::size_t bytes);
    // Replace a file atomically (temporary file, flush, rename): a crash leaves the old or
    // the new content, never a mix. A new file's mode follows the umask; a replaced file keeps
    // its own. With regularOnly, anything at the path but a regular file is left alone. With
    // ownerOnly the file is readable and writable by its owner alone (a secret), from its
    // first byte. Returns false with the reason in error.
    static bool WriteFileAtomic(const std::string& file, const std::string& bytes,
                                std::string* error, bool regularOnly = false,
                                bool ownerOnly = false);
    // Whether the path is free or a regular file (not a link, a folder, a device or a pipe)
    // in a folder where files can be created; false with the reason in error.
    static bool CanReplace(const std::string& file, std::string* error);
    // Remove the temporary files that writers of this file left when they were killed (their
    // process is gone); writes in progress are kept. Returns how many were removed.
    static int RemoveLeftovers(const std::string& file);
    // Whether files can be created in a folder (found with a file that has no name where the
    // file system allows, so that a kill leaves nothing); false with the reason in error.
    static bool CanCreateFilesIn(const std::string& folder, std::string* error);
    // Remove the empty files that the writability test left in a folder when killed (on a
    // file system without nameless files, or by earlier versions); how many were removed.
    static int RemoveWriteTestLeftovers(const std::string& folder);
    // Whether a file exists.
    static bool Exists(const std::string& file);

private:
    std::string path;
    bool writable = false;
};
