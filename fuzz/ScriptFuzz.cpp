// Scripts of any content: a parsed script or a one-line error naming the file, and whatever
// of it reaches the terminal free of control bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/PrintableText.h"
#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

namespace {

void RequirePrintable(const std::string& text) {
    const std::string shown = PrintableText(text);
    for (unsigned char c : shown) {
        Require(c >= 0x20 && c != 0x7F, "a control byte reaches the terminal");
    }
    Require(shown.size() <= text.size() * 4, "escaping grows by at most four times");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = Script::Parse(text, "fuzz.txt", &error);
    if (!script) {
        Require(error.starts_with("fuzz.txt"), "an error without the file's name: " + error);
        Require(error.size() <= 3 * Script::maxLineBytes, "an error echoes a whole long line");
        RequirePrintable(error);
        return 0;
    }
    for (const ScriptCommand& command : script->Commands()) {
        Require(command.source.size() <= Script::maxLineBytes, "a line beyond the limit");
        Require(command.seconds >= 0 && command.count >= 0, "negative times");
        RequirePrintable(script->Where(command));
    }
    return 0;
}
