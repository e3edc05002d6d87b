// Settings files of any content: the store starts (defaults for what it cannot use), takes a
// change, and a second start reads the change back from a whole file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Log.h"
#include "platform/engine/storage/Settings.h"

namespace {

// A folder of this process, in memory when the machine has one so that writes stay cheap,
// removed at exit.
struct Folder {
    Folder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ludo-fuzz-settings-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const std::string file = folder.path + "/settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Settings settings(file);
        const int before = settings.GetInt("WatchCount", 0);
        settings.SetInt("WatchCount", before == 7 ? 8 : 7);
        settings.SetInt("DataUpload", 1);
        settings.DeleteKey("Removed");
    }
    Settings reopened(file);
    Require(reopened.GetInt("WatchCount", 0) == 7 || reopened.GetInt("WatchCount", 0) == 8,
            "the change survives");
    Require(reopened.GetInt("DataUpload", 0) == 1, "the second change survives");
    Require(!reopened.HasKey("Removed"), "a removed key stays removed");
    return 0;
}
