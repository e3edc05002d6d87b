#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The key-value store of whole numbers, kept in a file in the data folder and rewritten
// atomically on every change. Every change reads the file again and writes it back under an
// advisory lock on the folder, so that two copies of the game on one folder lose none of each
// other's changes. A corrupt file is reported and replaced by defaults. A folder that cannot
// be written keeps the values in memory without a word (DataFolder reports it); a write that
// fails later is reported once.
class Settings {
public:
    // The values by key.
    using Values = std::map<std::string, int>;
    // A file larger than this is not one this game wrote: it is corrupt.
    static constexpr std::size_t maxBytes = 1 << 20;

    // Load from this file (missing: empty store).
    explicit Settings(std::string file);

    // Whether a key has a value.
    bool HasKey(const std::string& key) const;
    // The value of a key, or fallback.
    int GetInt(const std::string& key, int fallback = 0) const;
    // Set a value and write the file.
    void SetInt(const std::string& key, int value);
    // Remove a key and write the file.
    void DeleteKey(const std::string& key);
    // Add to a value (missing counts as 0), staying within [lowest, highest]; the new value.
    int AddInt(const std::string& key, int amount, int lowest, int highest);
    // Read the file again, change its values and write them back, as one step that no other
    // process on the folder comes between.
    void Update(const std::function<void(Values& values)>& change);
    // The file the store lives in.
    const std::string& File() const { return file; }

private:
    // The values the file holds now, or nothing (with the reason) when it holds none; quiet
    // leaves unreadable entries out without a line (they were reported when the store opened).
    std::optional<Values> Read(std::string* error, bool quiet) const;
    void Save();

    std::string file;
    // The folder takes files; otherwise the values only live in memory.
    bool persist = true;
    Values values;
    // The last write failed, so the file lags the values.
    bool unsaved = false;
    bool writeFailedReported = false;
};
