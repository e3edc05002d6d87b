#include "pack/JsonFileReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

JsonFileReader::JsonFileReader(std::string file, std::string& error)
    : file(std::move(file)), error(error) {}

bool JsonFileReader::Fail(const std::string& where, const std::string& what) const {
    error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    return false;
}

std::string JsonFileReader::Member(const std::string& where, const std::string& key) {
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
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail("", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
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
    out = v->get<float>();
    return true;
}

bool JsonFileReader::ReadWholeNumber(const Json& obj, const std::string& where, const char* key,
                                     int min, int max, int& out) const {
    const Json* v = Need(obj, where, key);
    if (!v)
        return false;
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max)
        return Fail(Member(where, key), "must be a whole number from " + std::to_string(min) +
                                            " to " + std::to_string(max));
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
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(p);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

std::string JsonFileReader::FileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::optional<std::string> JsonFileReader::ReadWholeFile(const std::string& path,
                                                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = FileName(path) + ": cannot be read (" + path + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
