#include "platform/engine/storage/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"

namespace {

std::string Reason() {
    return std::strerror(errno);
}

std::string FolderOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : file.substr(0, slash);
}

// In the browser the files live in memory; the page copies them to its persistent storage.
void KeepInBrowser() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["persistData"]) {
            Module["persistData"]();
        }
    });
#endif
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DataFolder::DataFolder(const std::string& folder) {
    std::string error;
    if (folder.empty()) {
        if (char* pref = SDL_GetPrefPath("ludo", "ludo")) {
            path = pref;
            SDL_free(pref);
        } else {
            Log::Error(std::string("No per-user data folder (") + SDL_GetError() +
                       "); keeping data in the current folder");
            path = ".";
        }
    } else {
        path = folder;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) {
            error = ec.message();
        }
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (error.empty()) {
        writable = CanCreateFilesIn(path, &error);
    }
    if (!writable) {
        Log::Error("Data folder " + path + " cannot be written (" + error +
                   "); settings are kept in memory for this run");
    }
}

std::optional<std::string> DataFolder::ReadFile(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = what + " " + file + ": " + Reason();
        }
        return std::nullopt;
    };
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail("cannot open");
    }
    std::string bytes;
    struct stat info {};
    if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        close(fd);
        if (error != nullptr) {
            *error = file + " is not a regular file";
        }
        return std::nullopt;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int code = errno;
            close(fd);
            errno = code;
            return fail("cannot read");
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

bool DataFolder::WriteFileAtomic(const std::string& file, const std::string& bytes,
                                 std::string* error) {
    // The temporary file sits beside the target so that the rename never crosses devices.
    std::string temp = file + ".tmp-XXXXXX";
    auto fail = [&](const std::string& what, int code) {
        if (error != nullptr) {
            *error = what + " " + file + ": " + std::strerror(code);
        }
        return false;
    };
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return fail("cannot create a temporary file for", errno);
    }
    int code = 0;
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        code = errno;
    }
    if (close(fd) != 0 && code == 0) {
        code = errno;
    }
    if (code == 0 && rename(temp.c_str(), file.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        unlink(temp.c_str());
        return fail("cannot write", code);
    }
    // Make the rename itself durable.
    const int dir = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    KeepInBrowser();
    return true;
}

bool DataFolder::CanCreateFilesIn(const std::string& folder, std::string* error) {
    std::string name = folder + "/.write-test-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        if (error != nullptr) {
            *error = Reason();
        }
        return false;
    }
    close(fd);
    unlink(name.c_str());
    return true;
}

bool DataFolder::Exists(const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0;
}
