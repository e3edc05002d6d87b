/*
 * Turns the program's arguments into a CommandLine, or into nothing plus a one-line reason. Two
 * tables drive the work: one maps a switch to a bool field, the other maps a flag to a setter that
 * checks its value and stores it. Parse walks the arguments once, letting the setters judge single
 * values, and then tests the combinations that no setter can see alone, such as a series of seeds
 * with a human seat. The setters share nothing but the line being filled and the error text. A
 * failure stops the walk, so the first problem found is the one reported.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

#include "match/room/RoomCode.h"
#include "platform/cloud/CloudConfig.h"

namespace {

// Reads a flag's value into the command line; false with a reason when it is not valid.
using ValueSetter = std::function<bool(CommandLine&, const std::string&, std::string*)>;

// Builds a setter for a plain text field. The member pointer is captured by value, so one lambda
// body serves the text flags that need no check here. It accepts whatever it gets; an empty value
// has already been refused by Parse.
ValueSetter Text(std::string CommandLine::*field) {
    return [field](CommandLine& line, const std::string& value, std::string*) {
        line.*field = value;
        return true;
    };
}

// Reads the seed with from_chars, which takes no leading blank, plus sign or, for an unsigned
// type, minus sign. Comparing stop with end refuses trailing text: "12ab" reads 12 but stops at
// the "a". A number above the 64-bit range comes back as an error code, not as a wrapped value.
bool SetSeed(CommandLine& line, const std::string& value, std::string* error) {
    std::uint64_t seed = 0;
    const char* end = value.data() + value.size();
    const auto [stop, code] = std::from_chars(value.data(), end, seed);
    if (code != std::errc() || stop != end) {
        *error =
            "--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
        return false;
    }
    line.seed = seed;
    return true;
}

// Splits at the first dash and reads both halves as unsigned numbers: "5-10" gives 5 and 10, both
// inclusive. "7-7" is a valid series of one seed, while "-5-10" fails because the half before the
// first dash is empty.
bool SetSeeds(CommandLine& line, const std::string& value, std::string* error) {
    const auto dash = value.find('-');
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    auto whole = [](std::string_view text, std::uint64_t* number) {
        const char* end = text.data() + text.size();
        const auto [stop, code] = std::from_chars(text.data(), end, *number);
        return !text.empty() && code == std::errc() && stop == end;
    };
    const std::string_view text(value);
    // The npos test has to come first: without a dash, dash + 1 would wrap to 0 and the whole text
    // would be read as the second number.
    if (dash == value.npos || !whole(text.substr(0, dash), &first) ||
        !whole(text.substr(dash + 1), &last) || last < first) {
        *error = "--seeds needs a range of whole numbers A-B with A <= B, not \"" + value + "\"";
        return false;
    }
    line.seeds = std::make_pair(first, last);
    return true;
}

// Matches the value exactly, case included, so "Auto" is refused. A new mode needs a row here and
// its name in the message and in Usage.
bool SetNetwork(CommandLine& line, const std::string& value, std::string* error) {
    static const std::map<std::string, NetworkMode> modes = {{"auto", NetworkMode::Auto},
                                                             {"online", NetworkMode::Online},
                                                             {"offline", NetworkMode::Offline}};
    const auto mode = modes.find(value);
    if (mode == modes.end()) {
        *error = "--network must be auto, online or offline, not \"" + value + "\"";
        return false;
    }
    line.network = mode->second;
    return true;
}

// Splits at the first lower-case x: "1280x720" gives 1280 and 720. A second x, as in
// "100x200x300", is left over after 200 and fails the end check. Negative numbers do parse as int,
// so it is the lower limit of 100 that turns them away.
bool SetWindow(CommandLine& line, const std::string& value, std::string* error) {
    const auto x = value.find('x');
    int width = 0;
    int height = 0;
    auto whole = [](std::string_view text, int* number) {
        const char* end = text.data() + text.size();
        const auto [stop, code] = std::from_chars(text.data(), end, *number);
        return !text.empty() && code == std::errc() && stop == end;
    };
    const std::string_view text(value);
    if (x == value.npos || !whole(text.substr(0, x), &width) ||
        !whole(text.substr(x + 1), &height) || width < 100 || height < 100 || width > 8192 ||
        height > 8192) {
        *error = "--window needs WIDTHxHEIGHT in pixels, 100 to 8192 each, not \"" + value + "\"";
        return false;
    }
    line.window = std::make_pair(width, height);
    return true;
}

// An address of the back end: checked, and never repeated in a message (it may hold a secret).
ValueSetter Address(std::string CommandLine::*field, const std::string& flag) {
    // The flag's name is copied into the lambda because the setter stays in the table long after
    // Address has returned. On failure the message is built from that name and the reason given by
    // CheckUrl, without the value.
    return [field, flag](CommandLine& line, const std::string& value, std::string* error) {
        std::string why;
        if (!CloudConfig::CheckUrl(value, &why)) {
            *error = flag + ": " + why;
            return false;
        }
        line.*field = value;
        return true;
    };
}

bool SetRoom(CommandLine& line, const std::string& value, std::string* error) {
    // The word new is kept as it stands; other text goes through ReadRoomCode, whose empty result
    // means it is not a code. What gets stored is the reader's result, not the typed text.
    const std::string code = value == "new" ? value : room::ReadRoomCode(value);
    if (code.empty()) {
        *error = "--room needs new or a room code of six letters and digits, not \"" + value + "\"";
        return false;
    }
    line.room = code;
    return true;
}

// Takes 1 to 4 seats. Zero is refused because 0 is the field's value for no automatic start, and
// Parse tells by roomStart > 0 that the flag was given.
bool SetRoomStart(CommandLine& line, const std::string& value, std::string* error) {
    int seats = 0;
    const char* end = value.data() + value.size();
    const auto [stop, code] = std::from_chars(value.data(), end, seats);
    if (code != std::errc() || stop != end || seats < 1 || seats > 4) {
        *error = "--room-start needs a number of seats from 1 to 4, not \"" + value + "\"";
        return false;
    }
    line.roomStart = seats;
    return true;
}

bool SetRoomOpen(CommandLine& line, const std::string& value, std::string* error) {
    if (value != "computer" && value != "off") {
        *error = "--room-open must be computer or off, not \"" + value + "\"";
        return false;
    }
    line.roomOpen = value;
    return true;
}

bool SetRules(CommandLine& line, const std::string& value, std::string* error) {
    std::string why;
    // The field is overwritten before the result is checked, so a failed parse leaves it empty.
    // That does no harm, since Parse drops the whole line when a setter fails.
    line.rules = rules::ParseHouseRules(value, &why);
    if (!line.rules) {
        *error = "--rules: " + why;
        return false;
    }
    return true;
}

// The flags that need a value, with the setter for each. The map is built on the first call and
// the same object is returned afterwards, which lets Parse compare an iterator from one call with
// end() from another. Keys are the bare flags, as Parse cuts off "=value" before the lookup.
const std::map<std::string, ValueSetter>& ValueFlags() {
    static const std::map<std::string, ValueSetter> flags = {
        {"--seed", SetSeed},
        {"--seeds", SetSeeds},
        {"--scene", Text(&CommandLine::scene)},
        {"--data-dir", Text(&CommandLine::dataDir)},
        {"--network", SetNetwork},
        {"--log", Text(&CommandLine::logFile)},
        {"--script", Text(&CommandLine::script)},
        {"--seats", Text(&CommandLine::seats)},
        {"--report", Text(&CommandLine::report)},
        {"--rules", SetRules},
        {"--backend", Address(&CommandLine::backend, "--backend")},
        {"--storage", Address(&CommandLine::storage, "--storage")},
        {"--window", SetWindow},
        {"--room", SetRoom},
        {"--room-start", SetRoomStart},
        {"--room-open", SetRoomOpen},
        {"--character", Text(&CommandLine::character)},
    };
    return flags;
}

// The flags that take no value, each tied to the bool it turns on. Two keys may share a field, as
// --help and -h do. There is no way to turn a switch off again.
const std::map<std::string, bool CommandLine::*>& SwitchFlags() {
    static const std::map<std::string, bool CommandLine::*> flags = {
        {"--help", &CommandLine::help},
        {"-h", &CommandLine::help},
        {"--headless", &CommandLine::headless},
        {"--resume", &CommandLine::resume},
        {"--fixed-step", &CommandLine::fixedStep},
        {"--room-auto", &CommandLine::roomAuto},
    };
    return flags;
}

// Whether a seat list leaves a seat to a human (no list gives four human seats).
bool HasHumanSeat(const std::string& seats) {
    if (seats.empty()) {
        return true;
    }
    // Walks the comma-separated entries without copying them. For "ai:a,human:b" the first entry
    // ends at 4, the next starts at 5 and runs to the end of the text, and its prefix gives true.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = seats.find(',', start);
        const std::string_view entry =
            std::string_view(seats).substr(start, end == std::string::npos ? end : end - start);
        if (entry.starts_with("human:")) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        // After a trailing comma, start equals the size of the text. That is still a valid
        // position for substr, which then yields an empty entry and ends the walk at the next
        // test.
        start = end + 1;
    }
}

}  // namespace

// The error pointer must not be null, as it is written without a test. A flag given twice keeps
// its last value. --help is a switch like the others: it does not end the walk, so a bad argument
// beside it still fails.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string* error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--rules=three-sixes=on" leaves "three-sixes=on" as
        // the value. Arguments with a single dash are not split.
        if (const auto equals = flag.find('='); flag.starts_with("--") && equals != flag.npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (const auto on = SwitchFlags().find(flag); on != SwitchFlags().end()) {
            if (value) {
                *error = flag + " takes no value";
                return std::nullopt;
            }
            line.*(on->second) = true;
            continue;
        }
        const auto setter = ValueFlags().find(flag);
        if (setter == ValueFlags().end()) {
            *error = (flag.starts_with("-") ? "unknown option " : "unexpected argument ") + args[i];
            return std::nullopt;
        }
        if (!value) {
            // A flag in the value's place means the value was left out.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                *error = flag + " needs a value";
                return std::nullopt;
            }
            // Moves i past the value so that the loop does not read it as a flag. A value with one
            // dash gets this far: "--seed -5" is refused by SetSeed, with its own message.
            value = args[++i];
        }
        // Catches both "--log=" and an empty argument after the flag. In several fields an empty
        // text stands for "not given", so storing one would silently lose the option.
        if (value->empty()) {
            *error = flag + " needs a value";
            return std::nullopt;
        }
        if (!setter->second(line, *value, error)) {
            return std::nullopt;
        }
    }
    if (!line.room.empty() && (line.seeds || line.resume || !line.seats.empty())) {
        *error = "--room plays the room's match: leave out --seeds, --resume and --seats";
        return std::nullopt;
    }
    // Here "given" means different from the defaults in CommandLine.h. A changed default there has
    // to be changed in this test too.
    if (line.room.empty() && (line.roomStart > 0 || line.roomAuto || line.roomOpen != "computer")) {
        *error = "--room-start, --room-open and --room-auto go with --room";
        return std::nullopt;
    }
    if (line.seeds) {
        // A series is a batch of headless matches writing reports, nothing else.
        auto given = [&](std::string_view flag) {
            // Searches the raw arguments because line.seed cannot answer: it holds 1 both by
            // default and after "--seed 1". Requiring equality or a following equals sign keeps
            // "--seeds=1-3" from passing for "--seed".
            for (const std::string& arg : args) {
                if (arg == flag || arg.starts_with(std::string(flag) + "=")) {
                    return true;
                }
            }
            return false;
        };
        std::string problem;
        // The tests run in order and the first that applies sets the message. An empty seat list
        // counts as human in HasHumanSeat, which makes --seats compulsory for a series.
        if (!line.headless) {
            problem = "--seeds plays headless matches: add --headless";
        } else if (line.report.empty()) {
            problem = "--seeds needs --report DIR, the folder for one report per seed";
        } else if (given("--seed")) {
            problem = "--seeds and --seed cannot go together";
        } else if (!line.script.empty()) {
            problem = "--seeds and --script cannot go together";
        } else if (HasHumanSeat(line.seats)) {
            // Nothing taps for a human seat in a series: its match would never end.
            problem =
                "--seeds plays computer seats only: give --seats with ai:KEY or off for "
                "every seat";
        }
        if (!problem.empty()) {
            *error = problem;
            return std::nullopt;
        }
    }
    return line;
}

// Written by hand, not derived from the flag tables, so a new flag, default or limit has to be
// entered here as well. The adjacent literals join into one string, and each line needs its own
// newline.
std::string CommandLine::Usage() {
    return "Usage: ludo [options]\n"
           "\n"
           "  --help                  show this text and exit\n"
           "  --headless              run without a window or sound, in fixed 1/60 s steps\n"
           "  --fixed-step            with a window, each frame exactly 1/60 s of game time\n"
           "  --seed N                seed of the random generator (a whole number)\n"
           "  --seeds A-B             play one headless match for each seed from A to B in\n"
           "                          turn (computer seats given by --seats; --report names\n"
           "                          a folder)\n"
           "  --scene NAME            open this scene first\n"
           "  --data-dir DIR          keep settings and saved files in DIR\n"
           "  --network MODE          auto, online or offline\n"
           "  --log FILE              also write the log to FILE\n"
           "  --script FILE           drive the game with the commands in FILE\n"
           "  --seats SEATS           seats of a match started by the board scene: four of\n"
           "                          off, human:KEY, ai:KEY[:easy|classic|strong]\n"
           "  --rules KEY=VALUE,...   house rules of that match, each on or off:\n"
           "                          six-guarantee (on), three-sixes (off), capture-roll\n"
           "                          (on), exact-finish (on)\n"
           "  --resume                go on with the match saved in the data folder\n"
           "  --report FILE           where the board scene writes its match report (a new or\n"
           "                          regular file; with --seeds a folder: one seedN.json a\n"
           "                          seed)\n"
           "  --backend URL           the document database of the sponsor and the online\n"
           "                          rooms (or LUDO_BACKEND_URL)\n"
           "  --storage URL           the sponsor file storage (or LUDO_STORAGE_URL)\n"
           "  --window WxH            size of the window (or headless screen) in pixels\n"
           "  --room new|CODE         make an online room (its code goes to the log) or join\n"
           "                          one, on the back end of --backend\n"
           "  --room-start N          the room's maker starts it once N devices hold seats,\n"
           "                          the open seats played by the computer (or off)\n"
           "  --room-open computer|off  what those open seats become (computer)\n"
           "  --room-auto             the room's local seat plays by itself\n"
           "  --character KEY         the character of the room's local seat\n"
           "\n"
           "Options take their value as `--flag value` or `--flag=value`.\n"
           "The back end's login comes from LUDO_BACKEND_USER and LUDO_BACKEND_PASSWORD.\n"
           "Exit status: 0 done, 1 the run failed (a script check, no display), 2 bad input,\n"
           "130 or 143 a headless run stopped by SIGINT or SIGTERM.\n";
}
