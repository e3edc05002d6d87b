/*
 * Turns the advert settings' JSON into an AdsSettings. Load leaves the file to DataFile, and
 * from_json fills the fields, taking the Android and iOS ids in pairs. The banner's place and the
 * closing delay are also checked for their values, and a bad one is refused at its own entry.
 */
#include "pack/AdsSettingsFile.h"

#include "pack/DataFile.h"

using Json = DataFile::Json;

// Used in both directions: to read the position and to turn it back into text for the check in
// from_json.
NLOHMANN_JSON_SERIALIZE_ENUM(BannerPosition, {{BannerPosition::TopCenter, "top"},
                                              {BannerPosition::BottomCenter, "bottom"}})

bool AdsSettings::RunningOnIos() {
#if defined(__APPLE__)
    // This macro is defined on macOS too, so a Mac build also takes the iOS ids.
    return true;
#else
    return false;
#endif
}

namespace {

// The Android and iOS ids of the member key.
void PlatformIds(const Json& root, const char* key, std::string& android, std::string& ios) {
    const Json& ids = DataFile::Member(root, key);
    android = DataFile::Text(ids, "android");
    ios = DataFile::Text(ids, "ios");
}

}  // namespace

void from_json(const Json& j, AdsSettings& settings) {
    PlatformIds(j, "gameIds", settings.androidGameId, settings.iOSGameId);
    PlatformIds(j, "interstitialUnitIds", settings.androidInterstitialUnitId,
                settings.iOSInterstitialUnitId);
    PlatformIds(j, "bannerUnitIds", settings.androidBannerUnitId, settings.iOSBannerUnitId);
    settings.testMode = DataFile::Flag(j, "testMode");
    const std::string place = DataFile::Text(j, "bannerPosition");
    const Json& house = DataFile::Member(j, "house");
    settings.house.clickUrl = DataFile::Text(house, "clickUrl");
    const float delay = DataFile::Number(house, "closeDelaySeconds");
    // Any other text would read as the first position: it is refused instead.
    j["bannerPosition"].get_to(settings.bannerPosition);
    // Turns the position just read back into text and compares it with the file's: "left" reads as
    // TopCenter, comes back as "top", differs and is refused.
    if (Json(settings.bannerPosition) != place)
        DataFile::Refuse(j["bannerPosition"],
                         "must be \"top\" or \"bottom\", not " + DataFile::Quoted(place));
    // Both ends are allowed: 0 and 30 pass, 30.5 is refused.
    if (delay < 0 || delay > 30)
        DataFile::Refuse(house["closeDelaySeconds"], "must be from 0 to 30");
    settings.house.closeDelaySeconds = delay;
}

std::optional<AdsSettings> AdsSettings::Load(const std::string& path, std::string& error) {
    return DataFile::Load<AdsSettings>(path, error);
}
