/*
 * Picks and probes a data folder, and reads, replaces and tidies files in it through POSIX calls.
 * The constructor settles on a folder, tests it with CanCreateFilesIn and keeps the outcome in
 * path and writable; the static functions take full paths and do not consult either. A write fills
 * a temporary file beside its target, flushes it and renames it over the target. The process id in
 * the temporary name is what lets RemoveLeftovers judge such a file later. Error texts come from
 * errno, so it has to be read or saved before another call can change it.
 */
#include "platform/engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/storage/UserDataFolder.h"

namespace {

// Valid only straight after the failed call, since any later system call may overwrite errno.
std::string Reason() {
    return std::strerror(errno);
}

// "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/", so the result can be opened as
// a folder in each case.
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
    // The page may not define the hook; then nothing is copied and the write still counts as done.
    EM_ASM({
        if (Module["persistData"]) {
            Module["persistData"]();
        }
    });
#endif
}

// Temporary files are "<file>.tmp-<process id>-<count>": the writer's process id tells a
// leftover of a killed writer from a write in progress.
constexpr std::string_view tempMark = ".tmp-";

// The process id keeps two processes apart and the atomic count two threads of one process: the
// first name for "s.json" in process 42 is "s.json.tmp-42-1".
std::string TempName(const std::string& file) {
    static std::atomic<unsigned> count = 0;
    return file + std::string(tempMark) + std::to_string(getpid()) + "-" + std::to_string(++count);
}

// Whether a temporary file with this name after the mark was left by a writer that is gone.
bool IsLeftover(const std::string& path, const std::string& suffix) {
    const auto dash = suffix.find('-');
    const std::string_view pid = std::string_view(suffix).substr(0, dash);
    // "42-1" passes as digits and a dash with process id "42". A suffix without a dash, even
    // "123456", goes on to the age test below.
    if (dash != std::string::npos && !pid.empty() &&
        std::all_of(suffix.begin(), suffix.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; })) {
        long id = 0;
        // An id that overflows or is not positive must not reach kill, where 0 and negative
        // numbers address process groups. This process's own files may be writes in progress on
        // another thread, so they are kept.
        if (std::from_chars(pid.data(), pid.data() + pid.size(), id).ec != std::errc() || id <= 0 ||
            id == getpid()) {
            return false;
        }
        // Signal 0 delivers nothing and only checks that the process exists. Only ESRCH proves it
        // gone; a refusal for lack of permission means it is alive, so the file stays.
        return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
    }
    // Earlier versions named them "<file>.tmp-XXXXXX" (six random letters or digits); a write
    // lasts well under a minute, so an older one is a leftover.
    struct stat info {};
    return suffix.size() == 6 &&
           std::all_of(suffix.begin(), suffix.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; }) &&
           lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_mtime + 60 < std::time(nullptr);
}

// What stands at a path, for messages.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    // Reached only when the mode comes from lstat, as in CanReplace; stat would report what the
    // link points to.
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

// Nothing at the path, or a regular file (a link is not followed).
bool FreeOrRegular(const std::string& file) {
    struct stat info {};
    // Any failure other than ENOENT counts as not free, so a path that cannot be examined is not
    // replaced.
    return lstat(file.c_str(), &info) == 0 ? S_ISREG(info.st_mode) : errno == ENOENT;
}

// write may take only part of the bytes, so the loop goes on from where it stopped. After false,
// errno still holds the reason, which WriteFileAtomic picks up.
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
        std::string why;
        if (const std::optional<std::string> user = UserDataFolder("ludo", "ludo", &why)) {
            path = *user;
        } else {
            Log::Error("No per-user data folder (" + why + "); keeping data in the current folder");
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
    // "/data//" becomes "/data", while "/" stays, because the last character is never removed.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // When the folder could not be made, that reason is kept and the test skipped, leaving
    // writable false.
    if (error.empty()) {
        writable = CanCreateFilesIn(path, &error);
    }
    if (writable) {
        RemoveWriteTestLeftovers(path);
    }
    if (!writable) {
        Log::Error("Data folder " + path + " cannot be written (" + error +
                   "); settings are kept in memory for this run");
    }
}

std::optional<std::string> DataFolder::ReadFile(const std::string& file, std::string* error,
                                                std::size_t maxBytes) {
    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = what + " " + file + ": " + Reason();
        }
        return std::nullopt;
    };
    // Without blocking, so that a pipe at the path is refused instead of waiting for a writer.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return fail("cannot open");
    }
    std::string bytes;
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the answer holds for the very file
    // that is read below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (error != nullptr) {
            *error = file + " is not a regular file";
        }
        return std::nullopt;
    }
    auto tooLarge = [&] {
        close(fd);
        if (error != nullptr) {
            *error = file + " is larger than " + std::to_string(maxBytes) + " bytes";
        }
        return std::nullopt;
    };
    // A limit of 0 means none. The size known beforehand refuses a large file before any of it is
    // read.
    if (maxBytes > 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        // A file that grows while it is read is held to the limit as well.
        if (maxBytes > 0 && bytes.size() > maxBytes) {
            return tooLarge();
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // close may change errno, and fail builds its text from it, so the code of the read is
            // put back first.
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

// Unlike ReadFile, this neither requires a regular file nor reports a reason. An error partway
// through returns the bytes gathered so far.
std::string DataFolder::ReadHead(const std::string& file, std::size_t bytes) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return {};
    }
    std::string head(bytes, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    // Cuts off the zero bytes that were never filled: asking for 16 bytes of a 5-byte file returns
    // 5.
    head.resize(got);
    return head;
}

bool DataFolder::WriteFileAtomic(const std::string& file, const std::string& bytes,
                                 std::string* error, bool regularOnly, bool ownerOnly) {
    // Takes the code as an argument because the cleanup calls before it may have changed errno.
    auto fail = [&](const std::string& what, int code) {
        if (error != nullptr) {
            *error = what + " " + file + ": " + std::strerror(code);
        }
        return false;
    };
    struct stat target {};
    // Only a regular file passes on its permissions. A link at the path does not count, since the
    // rename would replace the link itself and not its target.
    const bool replacing = lstat(file.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    // The temporary file sits beside the target so that the rename never crosses devices.
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that is already there, such as one left by a dead process that had the
    // same id; the next count gives a fresh name. Any other error would only repeat, so it ends
    // the loop.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TempName(file);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  ownerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return fail("cannot create a temporary file for", errno);
    }
    int code = 0;
    // The umask narrows the mode given to open but not the one given to fchmod, so a replaced file
    // with mode 0664 gets exactly 0664 again. This comes before the content is written.
    if (ownerOnly ? fchmod(fd, 0600) != 0 : replacing && fchmod(fd, target.st_mode & 0777) != 0) {
        code = errno;
    }
    // The flush has to come before the rename; otherwise a crash could leave the new name on
    // content that never reached the disk.
    if (code == 0 && (!WriteAll(fd, bytes) || fsync(fd) != 0)) {
        code = errno;
    }
    // close can report a late write error, which counts as well, but an earlier code is the real
    // cause and is kept.
    if (close(fd) != 0 && code == 0) {
        code = errno;
    }
    // Checked after the slow writing and flushing, just before the rename, because something else
    // may have appeared at the path since the start.
    if (code == 0 && regularOnly && !FreeOrRegular(file)) {
        unlink(temp.c_str());
        if (error != nullptr) {
            *error = file + " is no longer a regular file; it is left alone";
        }
        return false;
    }
    if (code == 0 && rename(temp.c_str(), file.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        unlink(temp.c_str());
        return fail("cannot write", code);
    }
    // Make the rename itself durable.
    const int dir = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is ignored: the new content already stands at the path, so the write is
    // reported as done.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    KeepInBrowser();
    return true;
}

bool DataFolder::CanReplace(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    struct stat info {};
    if (lstat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return fail(file + " is " + KindOf(info.st_mode) + ", not a regular file");
        }
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return fail("cannot look at " + file + ": " + Reason());
    }
    const std::string folder = FolderOf(file);
    // stat follows links, so a link to a folder is accepted here, although a link at the file's
    // own path was refused above. With "/f/x" where "/f" is a plain file, lstat gave ENOTDIR and
    // the check below names "/f" as the culprit.
    if (stat(folder.c_str(), &info) != 0) {
        return fail("the folder " + folder + " does not exist");
    }
    if (!S_ISDIR(info.st_mode)) {
        return fail(folder + " is not a folder");
    }
    std::string why;
    if (!CanCreateFilesIn(folder, &why)) {
        return fail("cannot create files in " + folder + " (" + why + ")");
    }
    return true;
}

int DataFolder::RemoveLeftovers(const std::string& file) {
    const std::string folder = FolderOf(file);
    // For "data/s.json" the prefix is "s.json.tmp-", so temporary files of other targets in the
    // folder are not touched.
    const std::string prefix =
        std::filesystem::path(file).filename().string() + std::string(tempMark);
    int removed = 0;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be listed ends the loop, and the
    // count so far is returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) &&
            IsLeftover(folder + "/" + name, name.substr(prefix.size())) &&
            unlink((folder + "/" + name).c_str()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        Log::Info("Removed " + std::to_string(removed) + " leftover temporary file" +
                  (removed == 1 ? "" : "s") + " of " + file + " (interrupted writes)");
    }
    return removed;
}

bool DataFolder::CanCreateFilesIn(const std::string& folder, std::string* error) {
    auto fail = [&] {
        if (error != nullptr) {
            *error = Reason();
        }
        return false;
    };
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    // A file without a name goes with its descriptor, even if the process is killed here.
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    // File systems without such files answer so; the others have given the real reason.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fail();
    }
#endif
    // Elsewhere a named file is made and removed at once (a start clears one a kill left).
    std::string name = folder + "/.write-test-XXXXXX";
    // mkstemp replaces the X characters in name itself, so the unlink below removes the file that
    // was really made.
    const int named = mkstemp(name.data());
    if (named < 0) {
        return fail();
    }
    close(named);
    unlink(name.c_str());
    return true;
}

int DataFolder::RemoveWriteTestLeftovers(const std::string& folder) {
    // The test names them "/.write-test-XXXXXX" (six random letters or digits) and removes
    // them at once: one older than a minute was left by a killed process.
    constexpr std::string_view mark = ".write-test-";
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string path = folder + "/" + name;
        struct stat info {};
        // The cheap test of the name comes first and unlink last, so a file goes only after
        // passing every check. The name must have exactly 12 + 6 characters, and a file with any
        // content is kept.
        if (name.size() == mark.size() + 6 && name.starts_with(mark) &&
            std::all_of(name.begin() + mark.size(), name.end(),
                        [](unsigned char c) { return std::isalnum(c) != 0; }) &&
            lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
            info.st_mtime + 60 < std::time(nullptr) && unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

// Follows links and accepts any kind of entry: a folder exists too, while a link whose target is
// gone does not.
bool DataFolder::Exists(const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0;
}
