/*
 * Keeps whole numbers by key in memory and mirrors them to a JSON file. The constructor loads the
 * file once; lookups then use only the map in memory. SetInt, DeleteKey and AddInt pass a small
 * function to Update, which takes the folder lock, rereads the file, applies the function and
 * calls Save. Two flags steer this: persist, set at the start, turns the file work off, and
 * unsaved, set by a failed Save, stops the reread from discarding newer values.
 */
#include "platform/engine/storage/Settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/FolderLock.h"

namespace {

std::string FolderOf(const std::string& file) {
    const auto folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

Settings::Settings(std::string file) : file(std::move(file)) {
    // Needs this->file: the plain name is the parameter, which has already been moved from.
    persist = DataFolder::CanCreateFilesIn(FolderOf(this->file), nullptr);
    if (persist) {
        DataFolder::RemoveLeftovers(this->file);
    }
    std::string error;
    std::optional<Values> read = Read(&error, false);
    if (read) {
        values = std::move(*read);
    } else if (!error.empty()) {
        // A missing file gives neither values nor an error, so a first start logs nothing.
        Log::Error(error);
    }
}

// Writes through error without a null check, so callers must pass a string, even one they ignore
// as Update does.
std::optional<Settings::Values> Settings::Read(std::string* error, bool quiet) const {
    struct stat info {};
    // Looked at before opening: a pipe would block the start, and a link or a device is not
    // a store this program wrote. Either is a corrupt store.
    if (lstat(file.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            *error = "Settings file " + file + " cannot be read (" + std::strerror(errno) +
                     "); using the defaults";
        }
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = "Settings file " + file + " is not a regular file; using the defaults";
        return std::nullopt;
    }
    std::string why;
    const auto bytes = DataFolder::ReadFile(file, &why, maxBytes);
    // ReadFile returns nothing for an oversized file as for any other failure; the size seen by
    // lstat tells the two apart for the message.
    if (!bytes && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        *error = "Settings file " + file + " is corrupt (larger than " + std::to_string(maxBytes) +
                 " bytes); using the defaults, the next change rewrites it";
        return std::nullopt;
    }
    if (!bytes) {
        *error = "Settings file " + file + " cannot be read (" + why + "); using the defaults";
        return std::nullopt;
    }
    // With exceptions turned off, broken text yields a discarded value, which is not an object. It
    // is therefore refused by the same test as valid JSON of another shape, such as "[1]".
    const auto document = nlohmann::json::parse(*bytes, nullptr, false);
    if (!document.is_object()) {
        *error = "Settings file " + file +
                 " is corrupt; using the defaults, the next change rewrites it";
        return std::nullopt;
    }
    Values read;
    for (const auto& [key, value] : document.items()) {
        // Numbers from 0 up are kept unsigned; compared as signed, 2^64 - 1 would read as -1.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.is_number_integer() &&
                                    value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        // 2147483647 is taken, while 2147483648, 2.5, 2.0 and "2" are left out; the other entries
        // still load.
        if (fits) {
            read[key] = value.get<int>();
        } else {
            if (!quiet) {
                Log::Error("Settings file " + file + ": \"" + key +
                           "\" is not a whole number; ignored");
            }
        }
    }
    return read;
}

bool Settings::HasKey(const std::string& key) const {
    return values.contains(key);
}

int Settings::GetInt(const std::string& key, int fallback) const {
    const auto found = values.find(key);
    return found != values.end() ? found->second : fallback;
}

void Settings::SetInt(const std::string& key, int value) {
    Update([&](Values& current) { current[key] = value; });
}

void Settings::DeleteKey(const std::string& key) {
    Update([&](Values& current) { current.erase(key); });
}

int Settings::AddInt(const std::string& key, int amount, int lowest, int highest) {
    int result = 0;
    Update([&](Values& current) {
        const auto found = current.find(key);
        // Added in 64 bits, so the sum cannot overflow before it is clamped: 95 plus 10 within 0
        // to 100 gives 105, then 100. lowest must not exceed highest, as std::clamp requires.
        const std::int64_t sum =
            static_cast<std::int64_t>(found != current.end() ? found->second : 0) + amount;
        result = static_cast<int>(std::clamp<std::int64_t>(sum, lowest, highest));
        current[key] = result;
    });
    return result;
}

void Settings::Update(const std::function<void(Values& values)>& change) {
    if (!persist) {
        change(values);
        return;
    }
    // Lives to the end of the function, so the lock covers both the reread and Save. Held() is not
    // asked: when the wait runs out, the change goes ahead without the lock.
    FolderLock lock(FolderOf(file));
    // What other processes wrote since comes first; after a failed write the file lags this
    // store, which then goes on from its own values.
    if (!unsaved) {
        std::string ignored;
        // When the file is missing or unreadable, the values in memory stay and the change builds
        // on them.
        if (std::optional<Values> read = Read(&ignored, true)) {
            values = std::move(*read);
        }
    }
    // The change works on a copy, which allows the comparison below and leaves values intact if
    // the function throws.
    Values changed = values;
    change(changed);
    // Setting a key to the value it already has costs no write. After a failed write even an empty
    // change goes on, which retries the save.
    if (changed == values && !unsaved) {
        return;
    }
    values = std::move(changed);
    Save();
}

// Relies on Update holding the lock, and writes the whole map rather than a single key.
void Settings::Save() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    std::string error;
    if (DataFolder::WriteFileAtomic(file, document.dump(2) + "\n", &error)) {
        unsaved = false;
        writeFailedReported = false;
        return;
    }
    unsaved = true;
    if (!writeFailedReported) {
        // One line per run of failures: the flag stays set until a write succeeds, which clears it
        // so that a later failure is logged again.
        writeFailedReported = true;
        Log::Error("Settings not saved (" + error + "); they are kept in memory");
    }
}
