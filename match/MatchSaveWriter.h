#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes JSON straight into text, laid out as the JSON library's dump with an indent of one
// space, byte for byte: a saved match is written at every rest, and building the library's
// document for it first cost more than the rest of the save together.
class MatchSaveWriter {
public:
    // Open an object or a list, as a value of its own, of the list or of the last key.
    void BeginObject() { Begin('{'); }
    void BeginList() { Begin('['); }
    // Close the object or list opened last.
    void EndObject() { End('}'); }
    void EndList() { End(']'); }
    // The key of the object's next value.
    void Key(const char* key);
    // A value, of the list or of the last key.
    void Int(long long value);
    void Bool(bool value);
    void Number(double value);
    void Text(const std::string& value);
    void Null();
    // A list of whole numbers or of numbers.
    void Ints(const std::vector<int>& values);
    void Numbers(const std::vector<double>& values);
    // The text written so far.
    std::string& Result() { return out; }

private:
    void Begin(char open);
    void End(char close);
    // Start a value: after its key, or on a line of its own in a list.
    void StartValue();
    void Indent();

    std::string out;
    // For each open object or list, whether it has had an entry yet.
    std::vector<bool> filled;
    bool afterKey = false;
};
