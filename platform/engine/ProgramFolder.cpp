#include "platform/engine/ProgramFolder.h"

#include <unistd.h>

#include <vector>

std::string ProgramFolder() {
#if defined(__EMSCRIPTEN__)
    return "/";
#else
    // The kernel's link to the executable names the file itself, symbolic links resolved.
    std::vector<char> buffer(4096);
    const ssize_t got = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= buffer.size()) {
        return {};
    }
    std::string path(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
#endif
}
