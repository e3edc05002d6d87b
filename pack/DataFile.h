#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The pack's JSON data files, read through the library's own conversions: each loader gives
// from_json for its types and checks there what the game needs, refusing an entry with Refuse.
// The library's diagnostics (JSON_DIAGNOSTICS) tell where the entry lies, so that every problem
// reads "<file>: <entry>: <problem>", the entry a path like "seats[2].pawns".
class DataFile {
public:
    using Json = nlohmann::json;

    // The text as a T; nullopt with the first problem in error.
    template <class T>
    static std::optional<T> Parse(const std::string& text, const std::string& file,
                                  std::string& error) {
        const std::optional<Json> root = ParseObject(text, file, error);
        if (!root)
            return std::nullopt;
        try {
            T value = root->get<T>();
            error.clear();
            return value;
        } catch (const Json::exception& e) {
            error = Message(*root, file, e.what());
            return std::nullopt;
        }
    }
    // The file at path as a T; nullopt with the first problem (or why it cannot be read).
    template <class T>
    static std::optional<T> Load(const std::string& path, std::string& error) {
        const std::optional<std::string> text = ReadWholeFile(path, error);
        return text ? Parse<T>(*text, FileName(path), error) : std::nullopt;
    }

    // Refuse an entry of the file being converted, saying what is wrong with it.
    [[noreturn]] static void Refuse(const Json& entry, const std::string& what);
    // Refuse the entry unless it is an object.
    static const Json& Object(const Json& entry);
    // The member key of an object entry; refuses it when missing.
    static const Json& Member(const Json& object, const char* key);
    // The member key as a list; with `entries`, one that has some.
    static const Json& List(const Json& object, const char* key, bool entries = false);
    // The member key as a non-empty text.
    static std::string Text(const Json& object, const char* key);
    // The member key as a number that a float holds.
    static float Number(const Json& object, const char* key);
    // The member key as a number above 0.
    static float Positive(const Json& object, const char* key);
    // The member key as a whole number from min to max.
    static int WholeNumber(const Json& object, const char* key, int min, int max);
    // The member key as true or false.
    static bool Flag(const Json& object, const char* key);
    // The member key, or the entry itself, as a path inside the assets folder.
    static std::string AssetPath(const Json& object, const char* key);
    static std::string AssetPath(const Json& entry);
    // s in double quotes, as messages quote keys and values.
    static std::string Quoted(const std::string& s);

    // Whether p stays inside the assets folder: relative, '/' separated, never "..".
    static bool IsAssetPath(const std::string& p);
    // The file name of a path, which starts the file's error messages.
    static std::string FileName(const std::string& path);
    // The whole file at path, or nullopt with "<file name>: cannot be read (<path>)" in error.
    static std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error);

private:
    // The text parsed as a JSON object, or nullopt with the reason.
    static std::optional<Json> ParseObject(const std::string& text, const std::string& file,
                                           std::string& error);
    // "<file>: <entry>: <problem>" from the library's message of an entry of root.
    static std::string Message(const Json& root, const std::string& file, const std::string& what);
};
