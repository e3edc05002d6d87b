/*
 * Talks to the sponsor back end for the splash: it reads the catalogue, fetches the sponsor
 * picture into a cached file, and reports views to a remote counter. Awake registers the live
 * client as the current RemoteViewCounter, and Start walks the catalogue when there is a
 * connection. Each request takes the services afresh and ends in a callback that may run after
 * this object has gone, so the callbacks hold a handle or plain copies, never the bare this
 * pointer.
 */
#include "sponsor/CloudManager.h"

#include "match/GameManger.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/WholePicture.h"
#include "platform/engine/storage/DataFolder.h"
#include "sponsor/ViewCounterChange.h"

namespace {

const char* const viewDocument = "ViewCount";

std::string CachedImageFile(Engine& engine) {
    return engine.Data().Path() + "/image.png";
}

// A download replaces the cached picture only when it is one whole picture small enough to
// show (a cut or broken answer would leave the next splash blank).
std::string CheckSponsorImage(const std::string& bytes) {
    return WholePicture::Check(bytes, CloudManager::MaxImageSide);
}

// The download and its log lines need nothing of the client, which may be gone when the
// catalogue answers; the storage runs downloads one after another.
void StartImageDownload(FileStorage& storage, const StorageReference& reference,
                        const std::string& destination) {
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
    // Reached only by the instance that won the claim, so a later copy does not take over the view
    // reports.
    RemoteViewCounter::SetCurrent(this);
}

void CloudManager::OnDestroy() {
    // A rejected copy is destroyed too; the check stops it from unregistering the live client.
    if (RemoteViewCounter::Current() == this) {
        RemoteViewCounter::SetCurrent(nullptr);
    }
}

void CloudManager::TakeClients() {
    CloudServices& cloud = CloudServices::Of(GetEngine());
    db = &cloud.Database();
    storage = &cloud.Storage();
    // Set here rather than in Start, so a request made before Start still has its collection
    // names.
    addRef = {"Adds"};
    viewCount = {"Views"};
}

void CloudManager::Start() {
    TakeClients();
    GameManger* manager = GameManger::instance.Get();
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
    // Worked out now, because the callback may no longer have a client to ask for its engine.
    const std::string destination = CachedImageFile(GetEngine());
    db->ReadCollection(addRef.name, [self, destination, onFail](CollectionRead read) {
        if (CloudManager* client = self.Get()) {
            ++client->catalogueReadsEnded;
        }
        if (!read.ok) {
            if (onFail) {
                onFail();
            }
            Log::Error(read.error);
            return;
        }
        // The documents' contents are not looked at, only their number: three documents ask for
        // three downloads to the same file, and an empty collection leaves the cached picture
        // alone.
        for (std::size_t i = 0; i < read.documents.size(); ++i) {
            const StorageReference reference{"image.png"};
            if (CloudManager* client = self.Get()) {
                client->storeRef = reference;
            }
            Log::Info(reference.FullPath());
            Log::Info("this here");
            // Goes through the current engine, not through self, so the download starts even when
            // the client has gone.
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
    UploadViewReport(ViewReport{number, {}, 0}, std::move(onComplete), std::move(onFail));
}

void CloudManager::UploadViewReport(const ViewReport& report, std::function<void()> onComplete,
                                    std::function<void()> onFail) {
    TakeClients();
    db->UpdateDocument(
        viewCount.name, viewDocument,
        [report](const DocumentRead& document) { return ViewCounterChange::Of(document, report); },
        [onComplete, onFail](FieldUpdate update) {
            const std::string& id = update.document.id;
            // Only Missing runs onFail and only Written runs onComplete. Refused and Failed end in
            // the log, so a caller cannot wait for one of the two to run.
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
            // onComplete is skipped too when the client has gone or no picture came, and an
            // earlier splash sprite stays.
            if (client == nullptr || !texture) {
                return;
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "web picture";
            sprite->texture = texture;
            // One unit per pixel: a 300 x 200 picture makes a sprite of 300 x 200 units.
            sprite->pixelsPerUnit = 1;
            sprite->pivot = {0, 0};
            client->splash = std::move(sprite);
            if (onComplete) {
                onComplete();
            }
        });
}
