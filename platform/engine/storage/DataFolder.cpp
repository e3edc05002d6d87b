#include "platform/engine/storage/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

// Whether a file can be created in the folder, found by creating and removing one.
bool CanCreateFilesIn(const std::string& folder, std::string* error) {
    std::string name = folder + "/.write-test-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        *error = Reason();
        return false;
    }
    close(fd);
    unlink(buffer.data());
    return true;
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
            error = SDL_GetError();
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
    if (path.empty()) {
        path = ".";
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file + ": " + Reason();
        }
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + file + ": " + Reason();
        }
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool DataFolder::WriteFileAtomic(const std::string& file, const std::string& bytes,
                                 std::string* error) {
    const std::string folder = FolderOf(file);
    std::string name = file + ".tmp-XXXXXX";
    std::vector<char> temp(name.begin(), name.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = what + " " + file + ": " + Reason();
        }
        return false;
    };
    if (fd < 0) {
        return fail("cannot create a temporary file for");
    }
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const int savedErrno = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : savedErrno;
        const bool result = fail("cannot write");
        unlink(temp.data());
        return result;
    }
    if (rename(temp.data(), file.c_str()) != 0) {
        const bool result = fail("cannot replace");
        unlink(temp.data());
        return result;
    }
    // Make the rename itself durable.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool DataFolder::Exists(const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0;
}
