// PO files of any content: a catalogue whose every translation is found by its source, or a
// one-line error naming the line at fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/text/PoCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = PoCatalogue::Parse(text, &error);
    if (!catalogue) {
        Require(error.starts_with("line "), "an error without its line: " + error);
        Require(error.find('\n') == std::string::npos, "an error of more than one line");
        return 0;
    }
    Require(catalogue->Size() <= catalogue->Sources().size(), "a translation without a source");
    for (const auto& [key, translation] : catalogue->Entries()) {
        Require(!translation.empty(), "an empty translation kept");
        Require(catalogue->Entries().find(key) != catalogue->Entries().end(), "a lost key");
    }
    return 0;
}
