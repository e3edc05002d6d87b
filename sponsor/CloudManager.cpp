/*
 * Talks to the sponsor database, file storage and picture fetcher, all of which answer through
 * callbacks. Starting online leads to a catalogue read, and each document found there queues a
 * download into one cached image file. Separately, the match manager's view report becomes a
 * checked update of a single counter field. Callbacks hold a handle to the client instead of a
 * pointer, so they can finish their logging and downloads after it has gone.
 */
#include "sponsor/CloudManager.h"

#include "match/GameManger.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/PictureSize.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/storage/DataFolder.h"
#include "sponsor/ViewCountValue.h"

namespace {

const char* const viewDocument = "ViewCount";
const char* const countField = "count";

std::string CachedImageFile(Engine& engine) {
    return engine.Data().Path() + "/image.png";
}

// A download is kept only whole and only when its picture is small enough to show.
std::string CheckSponsorImage(const std::string& bytes) {
    // The dimensions are read from the downloaded bytes themselves; a picture of 5000 x 300 is
    // refused for its width alone, with both sizes in the message.
    const std::optional<PictureDimensions> size = PictureSize::Read(bytes);
    if (size && !PictureSize::Within(*size, CloudManager::MaxImageSide)) {
        return "the picture is " + std::to_string(size->width) + " x " +
               std::to_string(size->height) + ", larger than " +
               std::to_string(CloudManager::MaxImageSide) + " x " +
               std::to_string(CloudManager::MaxImageSide);
    }
    return {};
}

// The download and its log lines need nothing of the client, which may be gone when the
// catalogue answers; the storage runs downloads one after another.
void StartImageDownload(FileStorage& storage, const StorageReference& reference,
                        const std::string& destination) {
    // The callback captures nothing, so it can run at any later time.
    storage.Download(reference.path, destination, CheckSponsorImage, [](FileDownload download) {
        if (!download.ok) {
            Log::Error("Sponsor image: " + download.error);
            Log::Error("Error in downloading the image");
            return;
        }
        Log::Info("File downloaded.");
    });
}

}  // namespace

void CloudManager::Awake() {
    if (!SingleInstance<CloudManager>::Claim(this, instance)) {
        return;
    }
    RemoteViewCounter::SetCurrent(this);
}

void CloudManager::OnDestroy() {
    // Clears the registration only if it is this client's own, so a rejected copy leaves the live
    // one serving.
    if (RemoteViewCounter::Current() == this) {
        RemoteViewCounter::SetCurrent(nullptr);
    }
}

// Run at the head of each database or storage operation, so that the raw pointers are fresh and
// the collection names are filled in before they are used.
void CloudManager::TakeClients() {
    CloudServices& cloud = CloudServices::Of(GetEngine());
    db = &cloud.Database();
    storage = &cloud.Storage();
    addRef = {"Adds"};
    viewCount = {"Views"};
}

void CloudManager::Start() {
    TakeClients();
    GameManger* manager = GameManger::instance.Get();
    // The match manager's own check is preferred; the engine's network state stands in when there
    // is no manager.
    const bool online =
        manager != nullptr ? manager->CheckForConnection() : GetEngine().GetNetwork().IsReachable();
    if (!online) {
        return;
    }
    LoadAddDocs([] {}, [] {});
}

void CloudManager::LoadAddDocs(std::function<void()> onComplete, std::function<void()> onFail) {
    (void)onComplete;
    TakeClients();
    Handle<CloudManager> self = HandleAs<CloudManager>();
    // Worked out now, while the client and its engine are at hand, and carried into the callback
    // by value.
    const std::string destination = CachedImageFile(GetEngine());
    db->ReadCollection(addRef.name, [self, destination, onFail](CollectionRead read) {
        if (CloudManager* client = self.Get()) {
            ++client->catalogueReadsEnded;
        }
        if (!read.ok) {
            // Runs even if the client has gone, so whatever `onFail` captures must outlive the
            // read or check for itself.
            if (onFail) {
                onFail();
            }
            Log::Error(read.error);
            return;
        }
        // Only the number of documents matters, not their fields: three documents start three
        // downloads of the same picture to the same file, and an empty collection starts none.
        for (std::size_t i = 0; i < read.documents.size(); ++i) {
            const StorageReference reference{"image.png"};
            // Remembered for DownloadImage, which reads `storeRef` and does not set it.
            if (CloudManager* client = self.Get()) {
                client->storeRef = reference;
            }
            Log::Info(reference.FullPath());
            Log::Info("this here");
            // Goes through the current engine, because the client that began the read may no
            // longer exist.
            StartImageDownload(CloudServices::Of(Engine::Current()).Storage(), reference,
                               destination);
        }
    });
}

void CloudManager::DownloadImage(std::function<void()> onComplete) {
    (void)onComplete;
    TakeClients();
    StartImageDownload(*storage, storeRef, CachedImageFile(GetEngine()));
}

void CloudManager::UploadViewCount(int number, std::function<void()> onComplete,
                                   std::function<void()> onFail) {
    TakeClients();
    // Turns the stored document into the new total, or gives a reason and no value. A stored "41"
    // with 2 new views yields the number 43, so a count kept as text becomes a number once
    // written. It captures `number` by value and needs nothing of the client.
    auto newTotal = [number](const DocumentRead& document,
                             std::string* why) -> std::optional<nlohmann::json> {
        const nlohmann::json& fields = document.fields;
        if (!fields.contains(countField)) {
            *why = "the document has no \"count\"";
            return std::nullopt;
        }
        std::optional<int> count = ViewCountValue::Read(fields[countField]);
        if (!count) {
            *why = "\"count\" is " + fields[countField].dump() + ", not a 32-bit whole number";
            return std::nullopt;
        }
        std::optional<int> total = ViewCountValue::Add(*count, number);
        if (!total) {
            *why = "\"count\" " + std::to_string(*count) + " and " + std::to_string(number) +
                   " new views make more than 32 bits hold";
            return std::nullopt;
        }
        return nlohmann::json(*total);
    };
    db->UpdateField(viewCount.name, viewDocument, countField, newTotal,
                    [onComplete, onFail](FieldUpdate update) {
                        const std::string& id = update.document.id;
                        // Just two outcomes reach the caller: Missing runs `onFail` and Written
                        // runs `onComplete`. Refused and Failed are only logged, so a caller must
                        // not wait for one of its callbacks to run.
                        switch (update.outcome) {
                            case UpdateOutcome::Missing:
                                if (onFail) {
                                    onFail();
                                }
                                Log::Info("Document " + id + " does not exist!");
                                return;
                            case UpdateOutcome::Written:
                                Log::Info("Document data for " + id + " document:");
                                Log::Info(update.written.dump());
                                if (onComplete) {
                                    onComplete();
                                }
                                return;
                            case UpdateOutcome::Refused:
                                Log::Info("Document data for " + id + " document:");
                                Log::Error("View count not updated: " + update.error);
                                return;
                            case UpdateOutcome::Failed:
                                Log::Error("View count not updated: " + update.error);
                                return;
                        }
                    });
}

void CloudManager::Download(const std::string& url, std::function<void()> onComplete) {
    Handle<CloudManager> self = HandleAs<CloudManager>();
    CloudServices::Of(GetEngine())
        .Images()
        .Get(url, [self, onComplete](TexturePtr texture, std::string) {
            CloudManager* client = self.Get();
            // A client that has gone, or a fetch without a texture, ends here: the earlier sprite
            // stays and `onComplete` does not run.
            if (client == nullptr || !texture) {
                return;
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "web picture";
            sprite->texture = texture;
            // One pixel to a unit, so a 300 x 250 picture measures 300 x 250 units, placed from
            // its corner.
            sprite->pixelsPerUnit = 1;
            sprite->pivot = {0, 0};
            client->splash = std::move(sprite);
            if (onComplete) {
                onComplete();
            }
        });
}
