#pragma once

#include <functional>
#include <string>

#include "platform/cloud/CloudConfig.h"

class HttpClient;

// The end of a download to a local file.
struct FileDownload {
    // The file now holds the object.
    bool ok = false;
    // Bytes written.
    std::size_t bytes = 0;
    // Why it failed (the file is then as it was).
    std::string error;
};

// Client of the file storage: an object is fetched by HTTP GET of the storage address followed
// by the object's path, so a database attachment, a public bucket or a CDN serve alike.
// Downloads run one after another, so two never write the same file at once, and each
// replaces its file atomically once the whole object is in and has passed its check.
class FileStorage {
public:
    // Looks at the downloaded bytes where they arrive (off the main thread on the desktop):
    // empty to accept them, else why not.
    using Check = std::function<std::string(const std::string& bytes)>;

    // `lane` should have one thread: downloads are then never at the same time.
    FileStorage(const CloudConfig& config, HttpClient& lane);

    // The address of an object (for requests; never logged, it may name a private host).
    std::string UrlOf(const std::string& objectPath) const;
    // Download an object into a local file; `check` may refuse it.
    void Download(const std::string& objectPath, const std::string& destination, Check check,
                  std::function<void(FileDownload)> done);

private:
    CloudConfig config;
    HttpClient& lane;
};
