#include "platform/engine/storage/WholeFile.h"

#include <cstdio>
#include <memory>

namespace {

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

}  // namespace

std::optional<std::string> WholeFile::Read(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    // One read of the whole file where its size is known (a regular file); otherwise, or when
    // it changed meanwhile, it is read on to its end in pieces.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        std::rewind(file.get());
        if (size > 0) {
            text.resize(static_cast<std::size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), file.get()));
        }
    }
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file.get())) > 0;) {
        text.append(piece, got);
    }
    return text;
}

std::string WholeFile::Head(const std::string& path, std::size_t bytes) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return {};
    }
    std::string head(bytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    return head;
}
