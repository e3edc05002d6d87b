#pragma once

#include <map>
#include <string>

// The key-value store of whole numbers, kept in a file in the data folder and rewritten
// atomically on every change. A corrupt file is reported and replaced by defaults. A folder
// that cannot be written keeps the values in memory without a word (DataFolder reports it);
// a write that fails later is reported once.
class Settings {
public:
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
    // The file the store lives in.
    const std::string& File() const { return file; }

private:
    void Save();

    std::string file;
    // The folder takes files; otherwise the values only live in memory.
    bool persist = true;
    std::map<std::string, int> values;
    // The last write failed, so the file lags the values.
    bool unsaved = false;
    bool writeFailedReported = false;
};
