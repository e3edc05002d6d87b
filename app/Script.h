#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

// A parsed `--script` file: one command a line, blank lines and lines starting with `#`
// ignored. Every line is checked before the game starts.
class Script {
public:
    // The largest script file, in bytes: far beyond any real one, and it bounds memory.
    static constexpr std::size_t maxBytes = 1 << 20;
    // The longest line, in bytes.
    static constexpr std::size_t maxLineBytes = 1024;

    // Parse script text; `fileName` is used in messages. Nothing, with a message naming the
    // line ("play.txt:3: ..."), if any line is not a valid command, a line is longer than
    // maxLineBytes or the text larger than maxBytes.
    static std::optional<Script> Parse(std::string_view text, const std::string& fileName,
                                       std::string* error);
    // Read and parse a script file: a regular file (a pipe or a device is refused without
    // waiting on it) of no more than maxBytes.
    static std::optional<Script> Load(const std::string& path, std::string* error);

    // The file name used in messages.
    const std::string& FileName() const { return fileName; }
    // The commands in order.
    const std::vector<ScriptCommand>& Commands() const { return commands; }
    // "file:line: source", how a message names a command.
    std::string Where(const ScriptCommand& command) const;

private:
    std::string fileName;
    std::vector<ScriptCommand> commands;
};
