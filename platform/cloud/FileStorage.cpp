/*
 * Fetches stored objects over HTTP into local files. A download turns the object's path into an
 * address, sends a GET through the shared client, and does the check and the write in the client's
 * arrival step. The outcome travels in a shared record, which the arrival step fills before the
 * client queues the final callback that reads it. With no storage address configured, the failure
 * still goes through the client's queue, so callers see one way of being called back.
 */
#include "platform/cloud/FileStorage.h"

#include <memory>

#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/storage/DataFolder.h"

FileStorage::FileStorage(const CloudConfig& config, HttpClient& lane)
    : config(config), lane(lane) {}

std::string FileStorage::UrlOf(const std::string& objectPath) const {
    std::string path;
    // The loop runs while start is at most the size, so a trailing slash still yields its last,
    // empty piece: for "a/", start becomes 2, equal to the size, and the slash is kept.
    std::size_t start = 0;
    // Each piece of the path is escaped; the slashes between them stay.
    while (start <= objectPath.size()) {
        const std::size_t slash = objectPath.find('/', start);
        const std::size_t end = slash == std::string::npos ? objectPath.size() : slash;
        // Tests the path built so far, not the piece number, so a leading slash is dropped: "/a/b"
        // gives an empty piece, then "a", then "b", joined as "a/b".
        if (!path.empty()) {
            path += '/';
        }
        path += CloudUrl::Escape(objectPath.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return CloudUrl::Join(config.storageUrl, path);
}

void FileStorage::Download(const std::string& objectPath, const std::string& destination,
                           Check check, std::function<void(FileDownload)> done) {
    if (config.storageUrl.empty()) {
        lane.After(0, [done] {
            FileDownload download;
            download.error = "no file storage is configured";
            done(std::move(download));
        });
        return;
    }
    // Filled where the answer arrives: the check and the write cost no frame.
    auto download = std::make_shared<FileDownload>();
    lane.Send(
        {"GET", UrlOf(objectPath), {}, {}, config.maxDownloadBytes}, config,
        [download, done](HttpResponse) { done(std::move(*download)); },
        [download, objectPath, destination, check](HttpResponse& answer) {
            // The order matters: a bad status or a refused body ends the chain before the write,
            // so the destination is touched only by an accepted object. A null check accepts
            // everything.
            if (!answer.Ok()) {
                download->error = objectPath + ": " + answer.Describe();
            } else if (std::string refused = check ? check(answer.body) : std::string();
                       !refused.empty()) {
                download->error = objectPath + ": " + refused;
            } else if (std::string why;
                       !DataFolder::WriteFileAtomic(destination, answer.body, &why)) {
                download->error = objectPath + ": " + why;
            } else {
                download->ok = true;
                // Taken before the body is cleared below, or it would read 0.
                download->bytes = answer.body.size();
            }
            // The bytes are on disk or refused by now, so they are not carried on to the main
            // thread.
            answer.body.clear();
        });
}
