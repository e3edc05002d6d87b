/*
 * Turns the text of the advert settings file into an AdsSettings value or one error message. Load
 * hands Parse to JsonFileReader::LoadFile, and Parse reads the entries in a fixed order and stops
 * at the first that fails. Every entry it reads is required: the defaults in the struct do not
 * fill in for one left out.
 */
#include "pack/AdsSettingsFile.h"

#include "pack/JsonFileReader.h"

// Decided when the program is compiled. The macro is also set on macOS, so a Mac build takes the
// iOS ids too.
bool AdsSettings::RunningOnIos() {
#if defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

namespace {

bool ReadPlatformIds(const JsonFileReader& reader, const JsonFileReader::Json& root,
                     const char* key, std::string& android, std::string& ios) {
    // The key doubles as the place in messages, so an empty iOS game id is reported at
    // gameIds.ios.
    const JsonFileReader::Json* ids = reader.NeedObject(root, "", key);
    return ids != nullptr && reader.ReadText(*ids, key, "android", android) &&
           reader.ReadText(*ids, key, "ios", ios);
}

}  // namespace

namespace {

std::optional<AdsSettings> Parse(const std::string& text, const std::string& file,
                                 std::string& error) {
    JsonFileReader reader(file, error);
    std::optional<JsonFileReader::Json> root = reader.ParseObject(text);
    if (!root) {
        return std::nullopt;
    }
    AdsSettings settings;
    std::string place;
    float delay = 0;
    const JsonFileReader::Json* house = nullptr;
    if (!ReadPlatformIds(reader, *root, "gameIds", settings.androidGameId, settings.iOSGameId) ||
        !ReadPlatformIds(reader, *root, "interstitialUnitIds", settings.androidInterstitialUnitId,
                         settings.iOSInterstitialUnitId) ||
        !ReadPlatformIds(reader, *root, "bannerUnitIds", settings.androidBannerUnitId,
                         settings.iOSBannerUnitId) ||
        !reader.ReadFlag(*root, "", "testMode", settings.testMode) ||
        !reader.ReadText(*root, "", "bannerPosition", place) ||
        !(house = reader.NeedObject(*root, "", "house")) ||
        !reader.ReadText(*house, "house", "clickUrl", settings.house.clickUrl) ||
        !reader.ReadNumber(*house, "house", "closeDelaySeconds", delay)) {
        return std::nullopt;
    }
    // The comparison is exact, so "Top" is refused.
    if (place == "top") {
        settings.bannerPosition = BannerPosition::TopCenter;
    } else if (place == "bottom") {
        settings.bannerPosition = BannerPosition::BottomCenter;
    } else {
        reader.Fail("bannerPosition",
                    "must be \"top\" or \"bottom\", not " + JsonFileReader::Quoted(place));
        return std::nullopt;
    }
    // Both ends are allowed: 0 and 30 pass, 30.5 fails.
    if (delay < 0 || delay > 30) {
        reader.Fail("house.closeDelaySeconds", "must be from 0 to 30");
        return std::nullopt;
    }
    settings.house.closeDelaySeconds = delay;
    return settings;
}

}  // namespace

std::optional<AdsSettings> AdsSettings::Load(const std::string& path, std::string& error) {
    return JsonFileReader::LoadFile(path, error, Parse);
}
