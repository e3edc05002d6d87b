#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Reads members of one JSON data file and reports the first problem as
// "<file>: <where>: <what>", where names the entry as a path like "seats[2].pawns".
class JsonFileReader {
public:
    // The parsed document type the loaders walk.
    using Json = nlohmann::json;

    // Report problems of the file called file into error.
    JsonFileReader(std::string file, std::string& error);

    // Set error to "file: where: what" ("file: what" when where is empty); always false.
    bool Fail(const std::string& where, const std::string& what) const;

    // The path of member key inside where.
    static std::string Member(const std::string& where, const std::string& key);
    // The path of entry i of the list at where.
    static std::string Item(const std::string& where, std::size_t i);
    // s in double quotes, as messages quote keys and values.
    static std::string Quoted(const std::string& s);

    // The text parsed as a JSON object, or nullopt after reporting why not.
    std::optional<Json> ParseObject(const std::string& text) const;

    // Fail with "must be an object" at where unless v is one.
    bool CheckObject(const Json& v, const std::string& where) const;
    // The member key of obj, or nullptr after reporting it missing.
    const Json* Need(const Json& obj, const std::string& where, const char* key) const;
    // The member key of obj if it is an object, or nullptr after reporting why not.
    const Json* NeedObject(const Json& obj, const std::string& where, const char* key) const;
    // The member key of obj if it is a list, or nullptr after reporting why not.
    const Json* NeedList(const Json& obj, const std::string& where, const char* key) const;
    // The member key of obj if it is a list with entries, or nullptr after reporting why not.
    const Json* NeedNonEmptyList(const Json& obj, const std::string& where, const char* key) const;

    // Read the member key of obj as a non-empty text.
    bool ReadText(const Json& obj, const std::string& where, const char* key,
                  std::string& out) const;
    // Read the member key of obj as a finite number.
    bool ReadNumber(const Json& obj, const std::string& where, const char* key, float& out) const;
    // Read the member key of obj as a whole number from min to max.
    bool ReadWholeNumber(const Json& obj, const std::string& where, const char* key, int min,
                         int max, int& out) const;
    // Read the member key of obj as true or false.
    bool ReadFlag(const Json& obj, const std::string& where, const char* key, bool& out) const;
    // Read v, found at where, as a path inside the assets folder.
    bool CheckAssetPath(const Json& v, const std::string& where, std::string& out) const;
    // Read the member key of obj as a path inside the assets folder.
    bool ReadAssetPath(const Json& obj, const std::string& where, const char* key,
                       std::string& out) const;

    // Whether p stays inside the assets folder: relative, '/' separated, never "..".
    static bool IsAssetPath(const std::string& p);
    // The file name of a path, which starts the file's error messages.
    static std::string FileName(const std::string& path);
    // The whole file at path, or nullopt with "<file name>: cannot be read (<path>)" in error.
    static std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error);
    // Read the file at path and check its text with parse(text, file name, error); nullopt
    // with the reason in error when it cannot be read.
    template <class Parse>
    static auto LoadFile(const std::string& path, std::string& error, Parse parse)
        -> decltype(parse(std::string(), std::string(), error)) {
        const std::optional<std::string> text = ReadWholeFile(path, error);
        if (!text)
            return std::nullopt;
        return parse(*text, FileName(path), error);
    }

private:
    std::string file;
    std::string& error;
};
