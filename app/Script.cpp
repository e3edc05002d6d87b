/*
 * Turns the text of a script into a list of checked commands, or into one message that names the
 * place of the first mistake. Load makes sure the path is a regular file of acceptable size, reads
 * it and hands the text to Parse. Parse cuts it into lines, looks up the first word in a table of
 * commands and lets ReadArguments fill in the rest according to the kind of arguments listed
 * there. The commands own copies of their text, so the source buffer may go once parsing is over.
 */
#include "app/Script.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "platform/engine/NumberText.h"
#include "platform/engine/storage/DataFolder.h"

namespace {

// The carriage return is among the blanks so that files with Windows line ends parse the same way:
// it is trimmed off with the other trailing blanks.
constexpr std::string_view blanks = " \t\r\n";

std::string TooLarge(const std::string& fileName) {
    return fileName + ": the script is larger than " + std::to_string(Script::maxBytes) + " bytes";
}

// Returns a view into the same buffer, valid as long as that buffer is. Text made of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == text.npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The number must fill the whole text, so "5s" is refused. Infinity and NaN are turned away too: a
// runner comparing elapsed time with either would wait without end. Zero is allowed.
std::optional<double> Seconds(std::string_view text) {
    double value = 0;
    const auto [stop, code] = NumberText::ReadDouble(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || stop != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        return std::nullopt;
    }
    return value;
}

// Reads into a signed type, so "-3" parses and is then refused by the sign test. "2.5" fails
// because reading stops at the point, before the end of the text.
std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    const auto [stop, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || stop != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// What a command takes after its name.
enum class Arguments { None, Name, Seconds, Frames, Key, NameAndSeconds };

struct Syntax {
    ScriptCommand::Kind kind;
    Arguments arguments;
    // How the arguments are written, for messages.
    const char* usage;
};

// The one place that ties a command's word to its kind, its arguments and the usage shown in
// messages. The keys are views of string literals, which live as long as the program, so a piece
// of a script line can be looked up without a copy. A new command also needs a case in
// ScriptRunner::Run.
const std::map<std::string_view, Syntax>& Syntaxes() {
    using Kind = ScriptCommand::Kind;
    static const std::map<std::string_view, Syntax> commands = {
        {"tap", {Kind::Tap, Arguments::Name, "tap NAME"}},
        {"wait", {Kind::Wait, Arguments::Seconds, "wait SECONDS"}},
        {"frames", {Kind::Frames, Arguments::Frames, "frames N"}},
        {"until-scene", {Kind::UntilScene, Arguments::NameAndSeconds, "until-scene NAME SECONDS"}},
        {"until-log", {Kind::UntilLog, Arguments::NameAndSeconds, "until-log TEXT SECONDS"}},
        {"until-visible",
         {Kind::UntilVisible, Arguments::NameAndSeconds, "until-visible NAME SECONDS"}},
        {"hold-key", {Kind::HoldKey, Arguments::Key, "hold-key K"}},
        {"release-key", {Kind::ReleaseKey, Arguments::Key, "release-key K"}},
        {"back", {Kind::Back, Arguments::None, "back"}},
        {"expect-visible", {Kind::ExpectVisible, Arguments::Name, "expect-visible NAME"}},
        {"log-position", {Kind::LogPosition, Arguments::Name, "log-position NAME"}},
        {"screenshot", {Kind::Screenshot, Arguments::Name, "screenshot FILE"}},
        {"quit", {Kind::Quit, Arguments::None, "quit"}},
    };
    return commands;
}

// Fill the command's arguments from the text after its name; the reason if they are wrong.
std::optional<std::string> ReadArguments(const Syntax& syntax, std::string_view rest,
                                         ScriptCommand& command) {
    const std::string expected = std::string("expected \"") + syntax.usage + "\"";
    switch (syntax.arguments) {
        case Arguments::None:
            if (!rest.empty()) {
                return std::string(syntax.usage) + " takes nothing after it";
            }
            // The back key is felt by the frame after its press.
            command.count = syntax.kind == ScriptCommand::Kind::Back ? 1 : 0;
            return std::nullopt;
        case Arguments::Name:
            if (rest.empty()) {
                return expected;
            }
            // The whole rest of the line is the name, inner blanks included: "tap Play Button"
            // names "Play Button". A # after a command is therefore part of the name, not a
            // remark.
            command.argument = rest;
            return std::nullopt;
        case Arguments::Seconds:
            if (auto seconds = Seconds(rest)) {
                command.seconds = *seconds;
                return std::nullopt;
            }
            return expected + ", SECONDS a number of seconds from 0 up";
        case Arguments::Frames:
            if (auto frames = WholeNumber(rest)) {
                command.count = *frames;
                return std::nullopt;
            }
            return expected + ", N a whole number of frames";
        case Arguments::Key:
            // The number stays as written, 1 to 6; ScriptRunner subtracts one when it turns it
            // into a Key.
            if (auto key = WholeNumber(rest); key && *key >= 1 && *key <= 6) {
                command.count = *key;
                return std::nullopt;
            }
            return expected + ", K a number key from 1 to 6";
        case Arguments::NameAndSeconds: {
            // Splits at the last blank, since the name or text may contain blanks itself. "Match
            // over 5" splits at position 10 into "Match over" and "5". The rest arrives trimmed,
            // so neither side can be empty.
            const auto split = rest.find_last_of(blanks);
            if (split == rest.npos) {
                return expected;
            }
            auto seconds = Seconds(rest.substr(split + 1));
            if (!seconds) {
                return expected + ", SECONDS a number of seconds from 0 up";
            }
            command.argument = Trim(rest.substr(0, split));
            command.seconds = *seconds;
            return std::nullopt;
        }
    }
    // Reached only for a value outside the enum; the cases above all return.
    return expected;
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, const std::string& fileName,
                                    std::string* error) {
    Script script;
    script.fileName = fileName;
    if (text.size() > maxBytes) {
        *error = TooLarge(fileName);
        return std::nullopt;
    }
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a newline, end is npos and substr takes all that is left. A
        // newline at the very end of the text adds no extra empty line.
        const std::string_view raw = text.substr(0, end);
        text = end == text.npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // Measured before trimming and before remarks are skipped, so the limit holds for blank
        // lines and # lines as well, and counts a carriage return.
        if (raw.size() > maxLineBytes) {
            *error = fileName + ":" + std::to_string(lineNumber) + ": the line is longer than " +
                     std::to_string(maxLineBytes) + " bytes";
            return std::nullopt;
        }
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto nameEnd = line.find_first_of(blanks);
        const std::string_view name = line.substr(0, nameEnd);
        // The test for npos is needed because substr throws when its start lies beyond the text,
        // as it would for a command that stands alone, such as "quit".
        const std::string_view rest =
            nameEnd == line.npos ? std::string_view{} : Trim(line.substr(nameEnd));
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        const auto syntax = Syntaxes().find(name);
        if (syntax == Syntaxes().end()) {
            *error = where + "unknown command \"" + std::string(name) + "\"";
            return std::nullopt;
        }
        ScriptCommand command;
        command.kind = syntax->second.kind;
        command.line = lineNumber;
        command.source = line;
        if (auto problem = ReadArguments(syntax->second, rest, command)) {
            *error = where + std::string(line) + ": " + *problem;
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string* error) {
    // A pipe would hold the start until something writes to it, and a device may never end.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted and judged by its
    // target.
    if (stat(path.c_str(), &info) != 0) {
        *error = "cannot read script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a pipe"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "a device";
        *error = "cannot read script " + path + ": it is " + kind + ", not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        *error = TooLarge(path);
        return std::nullopt;
    }
    // Opened without blocking, in case a pipe took the file's place meanwhile.
    std::string why;
    // The limit is passed on once more because the size from stat may be out of date by now if the
    // file has grown.
    const std::optional<std::string> text = DataFolder::ReadFile(path, &why, maxBytes);
    if (!text) {
        *error = "cannot read script " + path + " (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

// Builds the start of a message about a command, for example "play.txt:3: tap Play". ScriptRunner
// uses it for failures while the game runs.
std::string Script::Where(const ScriptCommand& command) const {
    return fileName + ":" + std::to_string(command.line) + ": " + command.source;
}
