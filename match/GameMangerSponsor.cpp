#include <algorithm>
#include <climits>
#include <random>

#include "match/GameManger.h"
#include "match/RemoteViewCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/WholePicture.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/RawImageWidget.h"

namespace {

// Beside the count of views not yet reported, the store keeps every view counted on this
// device and the device's own id, so that a report repeated after a lost answer adds nothing
// twice (the counter keeps each device's reported total).
std::string TotalKey(const std::string& countKey) {
    return countKey + "Total";
}
std::string DeviceKey(const std::string& countKey) {
    return countKey + "Device";
}

// One more view, stopping at the largest whole number rather than wrapping round.
int OneMore(int count) {
    return count < INT_MAX ? count + 1 : count;
}

// A report of every view up to `total` landed. Views counted since (by this copy of the game
// or another on the folder) stay to be reported.
void ViewsReported(Settings& settings, const std::string& countKey, const std::string& uploadedKey,
                   int total) {
    settings.Update([&](Settings::Values& values) {
        const int counted = values[TotalKey(countKey)];
        int& count = values[countKey];
        if (total > counted - count) {
            count = std::max(0, counted - total);
        }
        values[uploadedKey] = 1;
    });
}

int NewDeviceId() {
    std::random_device source;
    return std::uniform_int_distribution<int>(1, INT_MAX)(source);
}

}  // namespace

void GameManger::PrepareWatchCount() {
    // One step under the store's lock: a second copy of the game starting at once on the same
    // folder sees all of it or none.
    GetEngine().GetSettings().Update([this](Settings::Values& values) {
        if (!values.contains(adWatchCount)) {
            values[adWatchCount] = 0;
            values[dataUploaded] = 0;
        }
        // A count of views is never below zero; uploading one would lower the remote total.
        int& count = values[adWatchCount];
        if (count < 0) {
            Log::Error("Settings: \"" + adWatchCount + "\" was " + std::to_string(count) +
                       ", which no count of views can be; counting from 0");
            count = 0;
        }
        // A store of an earlier version: its views have not been reported.
        int& total = values[TotalKey(adWatchCount)];
        total = std::max(total, count);
        if (values[DeviceKey(adWatchCount)] <= 0) {
            values[DeviceKey(adWatchCount)] = NewDeviceId();
        }
    });
    currentWatchCount = GetEngine().GetSettings().GetInt(adWatchCount);
}

std::string GameManger::CachedImagePath() const {
    return GetEngine().Data().Path() + "/image.png";
}

bool GameManger::LoadImage() {
    const std::string path = CachedImagePath();
    if (!DataFolder::Exists(path)) {
        Log::Error("Could not find file " + path);
        return true;
    }
    std::string why;
    std::optional<std::string> bytes = DataFolder::ReadFile(path, &why);
    if (!bytes) {
        Log::Error("Cannot read " + path + ": " + why);
        return false;
    }
    // A file that is no whole picture (a broken download of an earlier version) is no picture:
    // the splash is the short one and reports no view.
    auto texture = std::make_shared<Texture>(1, 1, "image.png");
    if (const std::string refused = WholePicture::Check(*bytes, MaxImageSide, texture.get());
        !refused.empty()) {
        Log::Error(path + ": " + refused + "; not shown");
        return true;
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
    Settings& settings = GetEngine().GetSettings();
    ViewReport report;
    settings.Update([&](Settings::Values& values) {
        currentWatchCount = values[adWatchCount] = OneMore(values[adWatchCount]);
        report.total = values[TotalKey(adWatchCount)] = OneMore(values[TotalKey(adWatchCount)]);
        report.device = std::to_string(values[DeviceKey(adWatchCount)]);
    });
    report.number = currentWatchCount;
    const bool imageShown = splash.Get() && splash->texture;
    if (CheckForConnection() && imageShown) {
        if (RemoteViewCounter* counter = RemoteViewCounter::Current()) {
            Handle<GameManger> self = HandleAs<GameManger>();
            const int reported = report.total;
            counter->UploadViewReport(
                report,
                [self, reported] {
                    if (GameManger* manager = self.Get()) {
                        Log::Info("Uplaoded update to view count");
                        ViewsReported(manager->GetEngine().GetSettings(), manager->adWatchCount,
                                      manager->dataUploaded, reported);
                    }
                },
                [self] {
                    if (GameManger* manager = self.Get()) {
                        manager->GetEngine().GetSettings().SetInt(manager->dataUploaded, 0);
                    }
                });
        }
    }
    LoadGame();
}
