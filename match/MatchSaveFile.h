#pragma once

#include <cstddef>
#include <string>

#include "match/MatchSave.h"
#include "platform/engine/storage/BackgroundFile.h"

// The saved match: one file in the data folder, written off the frame.
class MatchSaveFile : public BackgroundFile {
public:
    // Name of the file in the data folder.
    static constexpr const char* fileName = "match.json";
    // A saved match larger than this is not one this game wrote.
    static constexpr std::size_t maxBytes = 1 << 20;

    MatchSaveFile(std::string path, bool writable)
        : BackgroundFile(std::move(path), writable, "Saved match", maxBytes) {}

    using BackgroundFile::Write;
    // Replace the file with this save, turned into its text off the frame.
    void Write(MatchSave save) {
        Write(std::function<std::string()>([save = std::move(save)] { return save.ToText(); }));
    }
};
