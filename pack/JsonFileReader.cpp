/*
 * Reads checked values out of JSON and words failures alike: file, entry path, problem.
 * ParseObject turns text into the root object, the Need functions find a member, and the Read
 * functions also check its type and copy it out. After a failure they return null or false with
 * the message already set through Fail, so callers can chain them with && and stop at the first
 * problem. The error string is the caller's own and must outlive the reader.
 */
#include "pack/JsonFileReader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Json = JsonFileReader::Json;

// Follows a parse without keeping the values, to name the entry where the parse stops.
class EntryFinder : public Json::json_sax_t {
public:
    // The path of the entry the parser stopped at ("" at the top).
    const std::string& Where() const { return where; }
    // The text the parser stopped at.
    const std::string& Token() const { return token; }

    // Values are only counted, not kept; returning true tells the parser to go on.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // The level was pushed by start_object, so there is always one here. Each member
        // overwrites the name before it, which leaves the member being read when the parse stops.
        levels.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception&) override {
        token = lastToken;
        // Builds the path from the outermost level inwards. For {"a":[{"x":1},{"x":1e999}]} the
        // levels are key a, a list with count 2, and key x. The list is not the last level, so its
        // index is 2 - 1 = 1 and the result is a[1].x. For {"a":[5,1e999]} the list is last with
        // count 1, giving a[1].
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            // A finished value of a list has been counted; the one that failed has not.
            const bool last = i + 1 == levels.size();
            where = level.list ? JsonFileReader::Item(where, last ? level.count : level.count - 1)
                               : JsonFileReader::Member(where, level.key);
        }
        return false;
    }

private:
    // One object or list that is still open. An object uses only key, a list only count.
    struct Level {
        bool list = false;
        std::string key;
        std::size_t count = 0;
    };

    bool Value() {
        if (!levels.empty() && levels.back().list) {
            ++levels.back().count;
        }
        return true;
    }
    bool Open(bool list) {
        // An object or list is itself an item of the list around it, so it is counted there before
        // its own level is pushed. This is why parse_error subtracts one for outer lists.
        Value();
        levels.push_back({list, {}, 0});
        return true;
    }
    bool Close() {
        levels.pop_back();
        return true;
    }

    std::vector<Level> levels;
    std::string where;
    std::string token;
};

// Whether v is a whole number from min to max; the library keeps numbers from 0 up unsigned.
bool FitsWhole(const Json& v, int min, int max) {
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        // The signs of the limits are tested first because a negative limit cast to unsigned would
        // become a huge number. With limits 1 and 16, the value 16 passes while 0 and 17 fail.
        return max >= 0 && n <= static_cast<std::uint64_t>(max) &&
               (min <= 0 || n >= static_cast<std::uint64_t>(min));
    }
    // Reached by negative whole numbers, and by numbers written with a fraction or exponent, which
    // the library keeps as floating point. So 3.0 is refused.
    return v.is_number_integer() && v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
}

// A number as the file wrote it, shortened for a message.
std::string Shortened(const std::string& token) {
    constexpr std::size_t longest = 40;
    return token.size() <= longest ? token : token.substr(0, longest) + "...";
}

}  // namespace

JsonFileReader::JsonFileReader(std::string file, std::string& error)
    : file(std::move(file)), error(error) {}

bool JsonFileReader::Fail(const std::string& where, const std::string& what) const {
    // With an empty place the middle part is dropped, which avoids a doubled colon for problems of
    // the file as a whole.
    error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    return false;
}

std::string JsonFileReader::Member(const std::string& where, const std::string& key) {
    // Member("seats[0]", "color") gives seats[0].color, while a member of the root object stands
    // alone, as in cell.
    return where.empty() ? key : where + "." + key;
}

std::string JsonFileReader::Item(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

std::string JsonFileReader::Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::optional<JsonFileReader::Json> JsonFileReader::ParseObject(const std::string& text) const {
    Json root;
    // The out_of_range type derives from exception, so its handler has to come first; otherwise a
    // number that is too large would be reported as invalid JSON.
    try {
        root = Json::parse(text);
    } catch (const Json::out_of_range&) {
        // A number beyond a double: name its entry, as for any other value that does not fit.
        EntryFinder finder;
        // Parses the text a second time just to follow the path to the number. The finder stops
        // the parse there, so the result is expected to be false and is not used.
        Json::sax_parse(text, &finder);
        Fail(finder.Where(), "number " + Shortened(finder.Token()) + " is out of range");
        return std::nullopt;
    } catch (const Json::exception& e) {
        Fail("", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    // A list or a bare value is valid JSON too, but the callers look up members by name.
    if (!root.is_object()) {
        Fail("", "must be a JSON object");
        return std::nullopt;
    }
    return root;
}

bool JsonFileReader::CheckObject(const Json& v, const std::string& where) const {
    return v.is_object() || Fail(where, "must be an object");
}

const JsonFileReader::Json* JsonFileReader::Need(const Json& obj, const std::string& where,
                                                 const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Fail(where, "missing " + Quoted(key));
        return nullptr;
    }
    // Points into obj, so it can be used only while the parsed document exists unchanged.
    return &*it;
}

const JsonFileReader::Json* JsonFileReader::NeedObject(const Json& obj, const std::string& where,
                                                       const char* key) const {
    const Json* v = Need(obj, where, key);
    return v && CheckObject(*v, Member(where, key)) ? v : nullptr;
}

const JsonFileReader::Json* JsonFileReader::NeedList(const Json& obj, const std::string& where,
                                                     const char* key) const {
    const Json* v = Need(obj, where, key);
    if (v && !v->is_array()) {
        Fail(Member(where, key), "must be a list");
        return nullptr;
    }
    // May be null when the member is missing; Need has then already set the message.
    return v;
}

const JsonFileReader::Json* JsonFileReader::NeedNonEmptyList(const Json& obj,
                                                             const std::string& where,
                                                             const char* key) const {
    const Json* v = Need(obj, where, key);
    if (v && (!v->is_array() || v->empty())) {
        Fail(Member(where, key), "must be a non-empty list");
        return nullptr;
    }
    return v;
}

bool JsonFileReader::ReadText(const Json& obj, const std::string& where, const char* key,
                              std::string& out) const {
    const Json* v = Need(obj, where, key);
    if (!v)
        return false;
    if (!v->is_string() || v->get<std::string>().empty())
        return Fail(Member(where, key), "must be a non-empty text");
    out = v->get<std::string>();
    return true;
}

bool JsonFileReader::ReadNumber(const Json& obj, const std::string& where, const char* key,
                                float& out) const {
    const Json* v = Need(obj, where, key);
    if (!v)
        return false;
    if (!v->is_number() || !std::isfinite(v->get<double>()))
        return Fail(Member(where, key), "must be a number");
    // Converting a double beyond the float range is undefined, so 1e39 has to be stopped before
    // the conversion below.
    if (std::fabs(v->get<double>()) > std::numeric_limits<float>::max())
        return Fail(Member(where, key), "must be a number from -3.4e38 to 3.4e38");
    out = v->get<float>();
    return true;
}

bool JsonFileReader::ReadWholeNumber(const Json& obj, const std::string& where, const char* key,
                                     int min, int max, int& out) const {
    const Json* v = Need(obj, where, key);
    if (!v)
        return false;
    if (!FitsWhole(*v, min, max))
        return Fail(Member(where, key), "must be a whole number from " + std::to_string(min) +
                                            " to " + std::to_string(max));
    // The limits are ints, so a value that passed them fits.
    out = v->get<int>();
    return true;
}

bool JsonFileReader::ReadFlag(const Json& obj, const std::string& where, const char* key,
                              bool& out) const {
    const Json* v = Need(obj, where, key);
    if (!v)
        return false;
    if (!v->is_boolean())
        return Fail(Member(where, key), "must be true or false");
    out = v->get<bool>();
    return true;
}

bool JsonFileReader::CheckAssetPath(const Json& v, const std::string& where,
                                    std::string& out) const {
    if (!v.is_string() || !IsAssetPath(v.get<std::string>()))
        return Fail(where, "must be a path inside the assets folder");
    out = v.get<std::string>();
    return true;
}

bool JsonFileReader::ReadAssetPath(const Json& obj, const std::string& where, const char* key,
                                   std::string& out) const {
    const Json* v = Need(obj, where, key);
    return v && CheckAssetPath(*v, Member(where, key), out);
}

bool JsonFileReader::IsAssetPath(const std::string& p) {
    // Refuses absolute paths and backslashes, so the split at '/' below sees every separator.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(p);
    std::string part;
    // Each part between slashes is checked: "ui/button.png" passes, while "../a.png" and
    // "ui//a.png" fail. Only the text is examined, not whether the file exists.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

std::string JsonFileReader::FileName(const std::string& path) {
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole path is
    // returned. "data/ads.json" gives "ads.json".
    return path.substr(path.find_last_of('/') + 1);
}

std::optional<std::string> JsonFileReader::ReadWholeFile(const std::string& path,
                                                         std::string& error) {
    // Binary mode keeps line ends unchanged, so the size measured below matches the bytes that are
    // read.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = FileName(path) + ": cannot be read (" + path + ")";
        return std::nullopt;
    }
    // One read of the whole file: streaming it through a string stream cost several
    // milliseconds a file in the browser.
    in.seekg(0, std::ios::end);
    // This is -1 when the position cannot be told, hence the test for size >= 0 before it becomes
    // a string length.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0 && in) {
        std::string text(static_cast<std::size_t>(size), '\0');
        if (in.read(text.data(), size) && in.gcount() == size) {
            return text;
        }
        // The failed read has set the stream's error bits, and seeking back would fail until they
        // are cleared. Rewinding lets the copy below start from the beginning.
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    // Reached when the size is unknown or the single read came up short; copies whatever the
    // stream delivers.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
