#pragma once

#include <functional>
#include <string>

#include "match/RemoteViewCounter.h"
#include "platform/cloud/CloudReferences.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sprite.h"

class DocumentDatabase;
class FileStorage;

// The game's client of the sponsor back end, in the splash scene. When it starts online it
// reads the sponsor catalogue and downloads the sponsor image for the next launch; at the
// end of the splash it adds the phone's views to the remote counter. Every result arrives on
// the main thread; callbacks under way still run after the scene is gone.
class CloudManager : public Behaviour, public RemoteViewCounter {
public:
    // The single live client.
    static inline Handle<CloudManager> instance;

    // Folder of sponsor pictures on the development machine; not read at run time.
    std::string tempAddsImagePath = "assets/pictures/sponsor";

    // The single-instance rule; the live client serves the match manager's view report.
    void Awake() override;
    // Take the clients and, when online, walk the catalogue.
    void Start() override;
    // Stop serving the view report.
    void OnDestroy() override;

    // Read the whole "Adds" collection and download the sponsor image once per document;
    // `onFail` runs when the read fails (`onComplete` never runs).
    void LoadAddDocs(std::function<void()> onComplete, std::function<void()> onFail);
    // Download "image.png" from the storage into the cached image file; the end is logged
    // (`onComplete` never runs).
    void DownloadImage(std::function<void()> onComplete);
    // Add `number` to "count" of "Views"/"ViewCount"; `onComplete` after the write, `onFail`
    // when the document does not exist. A bad "count", or a sum beyond 32 bits, writes nothing.
    void UploadViewCount(int number, std::function<void()> onComplete,
                         std::function<void()> onFail);
    // Add a device's views, as UploadViewCount does; repeated, it adds nothing twice.
    void UploadViewReport(const ViewReport& report, std::function<void()> onComplete,
                          std::function<void()> onFail) override;
    // Fetch a picture over HTTP and, on success, make it the sprite `splash` and run
    // `onComplete`; nothing happens otherwise.
    void Download(const std::string& url, std::function<void()> onComplete);

    // The sprite made by the last successful Download (tests).
    const SpritePtr& DownloadedSprite() const { return splash; }
    // How many catalogue reads have ended while this client lived (tests).
    int CatalogueReadsEnded() const { return catalogueReadsEnded; }

    // Largest side of a sponsor image that a download keeps.
    static constexpr int MaxImageSide = 4096;

private:
    // Take the app's current clients (the engine owns them and may be pointed elsewhere).
    void TakeClients();

    DocumentDatabase* db = nullptr;
    FileStorage* storage = nullptr;
    StorageReference storeRef;
    CollectionReference addRef;
    CollectionReference viewCount;
    SpritePtr splash;
    StorageReference pathReference;
    int catalogueReadsEnded = 0;
};
