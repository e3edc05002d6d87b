/*
 * Keeps a map of whole numbers in memory and mirrors it to a JSON object on disk. The constructor
 * decides once whether the folder takes files, then fills the map; any early return leaves it
 * empty, so callers get their fallbacks. Reads touch only the map, while changes go through Save,
 * which writes the whole map again. A failed write sets a flag that makes the next SetInt or
 * DeleteKey try again.
 */
#include "platform/engine/storage/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"

Settings::Settings(std::string file) : file(std::move(file)) {
    // Reads the member through this->file, because the parameter of the same name has been moved
    // from.
    const auto folder = std::filesystem::path(this->file).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    persist = DataFolder::CanCreateFilesIn(folder.empty() ? "." : folder, nullptr);
    if (persist) {
        DataFolder::RemoveLeftovers(this->file);
    }
    struct stat info {};
    // Looked at before opening: a pipe would block the start, and a link or a device is not
    // a store this program wrote. Either is a corrupt store.
    if (lstat(this->file.c_str(), &info) != 0) {
        // Both codes mean there is no such file, the normal first start, so the store stays empty
        // without a log line.
        if (errno != ENOENT && errno != ENOTDIR) {
            Log::Error("Settings file " + this->file + " cannot be read (" + std::strerror(errno) +
                       "); using the defaults");
        }
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Log::Error("Settings file " + this->file + " is not a regular file; using the defaults");
        return;
    }
    std::string error;
    const auto bytes = DataFolder::ReadFile(this->file, &error);
    if (!bytes) {
        Log::Error("Settings file " + this->file + " cannot be read (" + error +
                   "); using the defaults");
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object. The one
    // check below therefore catches both broken JSON and valid JSON of another shape, such as [1].
    const auto document = nlohmann::json::parse(*bytes, nullptr, false);
    if (!document.is_object()) {
        Log::Error("Settings file " + this->file +
                   " is corrupt; using the defaults, the next change rewrites it");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        // Numbers from 0 up are kept unsigned; compared as signed, 2^64 - 1 would read as -1.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.is_number_integer() &&
                                    value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        // 2147483647 is kept; 2147483648, 1.0 and "1" are skipped. Save writes only the map, so a
        // skipped entry is gone from the file after the next write.
        if (fits) {
            values[key] = value.get<int>();
        } else {
            Log::Error("Settings file " + this->file + ": \"" + key +
                       "\" is not a whole number; ignored");
        }
    }
}

bool Settings::HasKey(const std::string& key) const {
    return values.contains(key);
}

int Settings::GetInt(const std::string& key, int fallback) const {
    const auto found = values.find(key);
    return found != values.end() ? found->second : fallback;
}

void Settings::SetInt(const std::string& key, int value) {
    const auto found = values.find(key);
    // An unchanged value costs no write, unless an earlier write failed and the file still has to
    // catch up.
    if (found != values.end() && found->second == value && !unsaved) {
        return;
    }
    values[key] = value;
    Save();
}

void Settings::DeleteKey(const std::string& key) {
    // Deleting a key that is not there also retries a failed write.
    if (values.erase(key) > 0 || unsaved) {
        Save();
    }
}

void Settings::Save() {
    if (!persist) {
        return;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    std::string error;
    if (DataFolder::WriteFileAtomic(file, document.dump(2) + "\n", &error)) {
        // Success clears the report flag too, so a later run of failures is logged once again.
        unsaved = false;
        writeFailedReported = false;
        return;
    }
    unsaved = true;
    if (!writeFailedReported) {
        writeFailedReported = true;
        Log::Error("Settings not saved (" + error + "); they are kept in memory");
    }
}
