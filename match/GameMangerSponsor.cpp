/*
 * Keeps the sponsor image in the data folder and counts how often the splash was seen.
 * PrepareWatchCount has to run before CountAd, since it loads the stored total that CountAd adds
 * to. LoadImage fills the splash widget, and the texture found there later tells CountAd whether
 * there was an image to report. Uploading is optional and answers through callbacks, while the
 * main menu opens in either case.
 */
#include <climits>

#include "match/GameManger.h"
#include "match/RemoteViewCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureSize.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/RawImageWidget.h"

void GameManger::PrepareWatchCount() {
    Settings& settings = GetEngine().GetSettings();
    // The count's key alone decides whether this is a first launch; both entries are then created
    // together.
    if (!settings.HasKey(adWatchCount)) {
        settings.SetInt(adWatchCount, 0);
        settings.SetInt(dataUploaded, 0);
    }
    currentWatchCount = settings.GetInt(adWatchCount);
    // A count of views is never below zero; uploading one would lower the remote total.
    if (currentWatchCount < 0) {
        Log::Error("Settings: \"" + adWatchCount + "\" was " + std::to_string(currentWatchCount) +
                   ", which no count of views can be; counting from 0");
        currentWatchCount = 0;
        settings.SetInt(adWatchCount, 0);
    }
}

std::string GameManger::CachedImagePath() const {
    return GetEngine().Data().Path() + "/image.png";
}

bool GameManger::LoadImage() {
    const std::string path = CachedImagePath();
    if (!DataFolder::Exists(path)) {
        Log::Error("Could not find file " + path);
        // A missing file is no failure: the widget keeps what it had, and the caller carries on as
        // usual.
        return true;
    }
    std::string why;
    std::optional<std::string> bytes = DataFolder::ReadFile(path, &why);
    if (!bytes) {
        Log::Error("Cannot read " + path + ": " + why);
        return false;
    }
    auto texture = std::make_shared<Texture>(1, 1, "image.png");
    // A picture that is not one stays the 1 x 1 texture; one too large is not unpacked.
    const std::optional<PictureDimensions> size = PictureSize::Read(*bytes);
    // The dimensions are checked before Decode, so an oversized picture never takes memory for its
    // pixels. When no size can be read, Decode still gets its try.
    if (size && !PictureSize::Within(*size, MaxImageSide)) {
        Log::Error(path + ": the picture is larger than " + std::to_string(MaxImageSide) + " x " +
                   std::to_string(MaxImageSide) + "; not shown");
    } else {
        ImageCodec::Decode(*bytes, *texture, nullptr);
    }
    if (RawImageWidget* widget = splash.Get()) {
        widget->texture = std::move(texture);
    }
    return true;
}

void GameManger::SaveImage(const Texture& image) {
    std::optional<std::string> png = ImageCodec::EncodePng(image);
    std::string why = "the picture cannot be encoded";
    // The preset reason covers a failed encoding, where the write is skipped; a failed write gets
    // the same string to fill in its own reason.
    if (!png || !DataFolder::WriteFileAtomic(CachedImagePath(), *png, &why)) {
        Log::Error("Cannot save " + CachedImagePath() + ": " + why);
    }
}

void GameManger::CountAd() {
    // The count stops at the largest whole number rather than wrapping round.
    if (currentWatchCount < INT_MAX) {
        ++currentWatchCount;
    }
    Settings& settings = GetEngine().GetSettings();
    // Stored before any upload is tried, so views seen offline are kept: with 2 stored from
    // earlier runs, this view makes 3, and 3 is what gets sent.
    settings.SetInt(adWatchCount, currentWatchCount);
    const bool imageShown = splash.Get() && splash->texture;
    if (CheckForConnection() && imageShown) {
        if (RemoteViewCounter* counter = RemoteViewCounter::Current()) {
            // The callbacks hold a handle, not a raw pointer, because the answer may come after
            // the manager is gone; Get then gives null and nothing is written.
            Handle<GameManger> self = HandleAs<GameManger>();
            counter->UploadViewCount(
                currentWatchCount,
                [self] {
                    if (GameManger* manager = self.Get()) {
                        Log::Info("Uplaoded update to view count");
                        manager->GetEngine().GetSettings().SetInt(manager->adWatchCount, 0);
                        manager->GetEngine().GetSettings().SetInt(manager->dataUploaded, 1);
                    }
                },
                [self] {
                    if (GameManger* manager = self.Get()) {
                        // Only the marker changes on failure; the stored count stays for a later
                        // report.
                        manager->GetEngine().GetSettings().SetInt(manager->dataUploaded, 0);
                    }
                });
        }
    }
    LoadGame();
}
