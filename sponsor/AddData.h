#pragma once

#include <string>

// One sponsor entry of the catalogue. The catalogue walk does not fill it.
struct AddData {
    // File type of the entry's picture.
    std::string extension;
    // Web address of the entry.
    std::string url;
};
