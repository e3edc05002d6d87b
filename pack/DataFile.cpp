/*
 * Turns JSON text into checked values, and failures into one message made of file, entry and
 * problem. The text is parsed first and must be an object; a loader's conversion then pulls
 * members out through the checking helpers, which throw a library exception at the first bad
 * entry. That exception is caught where the conversion began, and its text is rewritten from the
 * library's pointer notation into a path such as seats[2].pawns. The helpers share no state beyond
 * the document tree, so the references some of them return last only as long as the parsed root.
 */
#include "pack/DataFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/SplitText.h"
#include "platform/engine/storage/DataFolder.h"

namespace {

using Json = DataFile::Json;

// The path of member key inside where.
std::string MemberPath(const std::string& where, const std::string& key) {
    // At the top where is empty, so the name stands alone without a leading dot.
    return where.empty() ? key : where + "." + key;
}

// The path of entry i of the list at where.
std::string ItemPath(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// Follows a parse without keeping the values, to name the entry where the parse stops.
class EntryFinder : public Json::json_sax_t {
public:
    // The path of the entry the parser stopped at ("" at the top).
    const std::string& Where() const { return where; }
    // The text the parser stopped at.
    const std::string& Token() const { return token; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // The parser reports a key before its value, so if the value then fails, this still names
        // it.
        levels.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception&) override {
        token = lastToken;
        // Builds the path from the outermost level inwards. With {"a": [1, [2, 1e999]]} the outer
        // list has counted 2 values, the inner list being the second, and the inner list has
        // counted 1; the result is a[1][1].
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            // A finished value of a list has been counted; the one that failed has not.
            const bool last = i + 1 == levels.size();
            where = level.list ? ItemPath(where, last ? level.count : level.count - 1)
                               : MemberPath(where, level.key);
        }
        return false;
    }

private:
    struct Level {
        bool list = false;
        std::string key;
        std::size_t count = 0;
    };

    bool Value() {
        // Only lists count their values; in an object the last key already tells the place.
        if (!levels.empty() && levels.back().list) {
            ++levels.back().count;
        }
        return true;
    }
    bool Open(bool list) {
        // A container is itself a value of the list around it. It must be counted before its own
        // level is pushed, while levels.back() is still the parent.
        Value();
        levels.push_back({list, {}, 0});
        return true;
    }
    bool Close() {
        levels.pop_back();
        return true;
    }

    // The objects and lists still open, outermost first; empty while the parser is at the top.
    std::vector<Level> levels;
    std::string where;
    std::string token;
};

// Whether v is a whole number from min to max; the library keeps numbers from 0 up unsigned.
bool FitsWhole(const Json& v, int min, int max) {
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        // The signs of max and min are tested before the casts, because a negative bound cast to
        // unsigned would become a huge number: with max -1, every n would pass.
        return max >= 0 && n <= static_cast<std::uint64_t>(max) &&
               (min <= 0 || n >= static_cast<std::uint64_t>(min));
    }
    // Parsed numbers from 0 up have returned above, so negative ones are decided here. A number
    // written 3.0 is stored as floating point and does not count as whole.
    return v.is_number_integer() && v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
}

// A number as the file wrote it, shortened for a message.
std::string Shortened(const std::string& token) {
    constexpr std::size_t longest = 40;
    return token.size() <= longest ? token : token.substr(0, longest) + "...";
}

}  // namespace

void DataFile::Refuse(const Json& entry, const std::string& what) {
    // The exception keeps no value, only a message whose path the library finds by climbing from
    // entry to its parents. Pass a reference into the document, not a copy: a copy has no parent
    // and the path would be lost.
    throw Json::other_error::create(501, what, &entry);
}

std::string DataFile::Message(const Json& root, const std::string& file, const std::string& what) {
    // The library writes "[json.exception.<kind>.<id>] (/seats/2/pawns) <problem>".
    std::string problem = what;
    if (problem.starts_with("[json.exception.")) {
        if (const std::size_t end = problem.find("] "); end != std::string::npos)
            problem.erase(0, end + 2);
    }
    std::string where;
    const std::size_t end = problem.find(") ");
    // A problem with the root itself carries no pointer, so where stays empty and the message goes
    // straight from file to problem.
    if (problem.starts_with("(/") && end != std::string::npos) {
        const std::string pointer = problem.substr(1, end - 1);
        problem.erase(0, end + 2);
        // Each token names a member, or an entry where the document has a list.
        const Json* at = &root;
        // Walks the document along the pointer, since the pointer alone cannot tell an index from
        // a member name: "/seats/2" gives seats[2] if seats is a list, but seats.2 if it is an
        // object. The <= lets a last, empty member name still be handled.
        for (std::size_t from = 1; at != nullptr && from <= pointer.size();) {
            std::size_t to = pointer.find('/', from);
            to = to == std::string::npos ? pointer.size() : to;
            std::string token = pointer.substr(from, to - from);
            for (std::size_t tilde; (tilde = token.find('~')) != std::string::npos;)
                token.replace(tilde, 2, token.compare(tilde, 2, "~1") == 0 ? "/" : "~");
            if (at->is_array()) {
                const std::size_t i = std::stoul(token);
                where = ItemPath(where, i);
                at = i < at->size() ? &(*at)[i] : nullptr;
            } else {
                where = MemberPath(where, token);
                const auto found = at->find(token);
                at = found != at->end() ? &*found : nullptr;
            }
            from = to + 1;
        }
    }
    return where.empty() ? file + ": " + problem : file + ": " + where + ": " + problem;
}

std::string DataFile::Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::optional<DataFile::Json> DataFile::ParseObject(const std::string& text,
                                                    const std::string& file, std::string& error) {
    const auto fail = [&](const std::string& where, const std::string& what) {
        error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
        return std::nullopt;
    };
    Json root;
    try {
        // Out of range must be caught before the general exception, which is its base class and
        // would otherwise take it.
        root = Json::parse(text);
    } catch (const Json::out_of_range&) {
        // A number beyond a double: name its entry, as for any other value that does not fit.
        EntryFinder finder;
        // The failed parse left no document to search, so the text is parsed a second time, only
        // to follow the position. It stops at the same number, and finder then holds its path and
        // its text.
        Json::sax_parse(text, &finder);
        return fail(finder.Where(), "number " + Shortened(finder.Token()) + " is out of range");
    } catch (const Json::exception& e) {
        return fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object())
        return fail("", "must be a JSON object");
    return root;
}

const DataFile::Json& DataFile::Object(const Json& entry) {
    if (!entry.is_object())
        Refuse(entry, "must be an object");
    return entry;
}

const DataFile::Json& DataFile::Member(const Json& object, const char* key) {
    // The object check comes first because find() on any other kind of value just returns end(),
    // which would be reported as a missing key. A missing key is blamed on the object that lacks
    // it, as there is no entry to point at.
    const auto found = Object(object).find(key);
    if (found == object.end())
        Refuse(object, "missing " + Quoted(key));
    return *found;
}

const DataFile::Json& DataFile::List(const Json& object, const char* key, bool entries) {
    const Json& v = Member(object, key);
    if (!v.is_array() || (entries && v.empty()))
        Refuse(v, entries ? "must be a non-empty list" : "must be a list");
    return v;
}

std::string DataFile::Text(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    // The type is tested first: get_ref on a value that is not a string throws the library's own
    // error, with other wording.
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        Refuse(v, "must be a non-empty text");
    return v.get<std::string>();
}

float DataFile::Number(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        Refuse(v, "must be a number");
    // Compared as a double, before narrowing: 1e39 is a valid double but does not fit a float, so
    // it is refused here.
    if (std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
        Refuse(v, "must be a number from -3.4e38 to 3.4e38");
    float out = 0;
    v.get_to(out);
    return out;
}

float DataFile::Positive(const Json& object, const char* key) {
    const float out = Number(object, key);
    // Tests the float, not the number in the file: 1e-50 is above 0 as a double but becomes 0 as a
    // float, and is refused. Number has already proved that key exists, which object[key] on a
    // const object requires.
    if (out <= 0.0f)
        Refuse(object[key], "must be greater than 0");
    return out;
}

int DataFile::WholeNumber(const Json& object, const char* key, int min, int max) {
    const Json& v = Member(object, key);
    if (!FitsWhole(v, min, max))
        Refuse(v,
               "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    int out = 0;
    v.get_to(out);
    return out;
}

bool DataFile::Flag(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_boolean())
        Refuse(v, "must be true or false");
    return v.get<bool>();
}

std::string DataFile::AssetPath(const Json& entry) {
    if (!entry.is_string() || !IsAssetPath(entry.get_ref<const std::string&>()))
        Refuse(entry, "must be a path inside the assets folder");
    return entry.get<std::string>();
}

std::string DataFile::AssetPath(const Json& object, const char* key) {
    return AssetPath(Member(object, key));
}

bool DataFile::IsAssetPath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    // Each part between slashes; a slash at the end closes the last part.
    std::string_view parts(p);
    // One closing slash is dropped so that "pics/" is not refused for an empty last part.
    if (parts.back() == '/')
        parts.remove_suffix(1);
    for (const std::string_view part : SplitText(parts, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

std::string DataFile::FileName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // returned.
    return path.substr(path.find_last_of('/') + 1);
}

std::optional<std::string> DataFile::ReadWholeFile(const std::string& path, std::string& error) {
    std::optional<std::string> text = DataFolder::ReadFile(path, nullptr);
    if (!text) {
        error = FileName(path) + ": cannot be read (" + path + ")";
    }
    return text;
}
