#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif !defined(__linux__) || defined(__ANDROID__)
#include <SDL.h>
#endif

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct LogState {
    std::mutex mutex;
    // Held while listeners run: they get one line at a time, and none is called once
    // RemoveListener has returned. Recursive, so that a listener may log or remove itself.
    std::recursive_mutex dispatch;
    // The log file, or -1.
    int file = -1;
    bool console = true;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

// Write all of it, as far as the descriptor takes it.
void WriteAll(int fd, std::string_view rest) {
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One line on the console, as SDL's log prints it ("INFO: ...", "ERROR: ..."). On a desktop
// Linux that is the error stream, written here in one call: a headless match logs thousands
// of lines, and SDL's formatting doubles their cost. Elsewhere (phones, browsers) SDL's log
// knows where lines go, except that a browser's console takes them by level here (and the page
// keeps them for its tests).
void Console(Log::Level level, std::string_view line) {
#if defined(__EMSCRIPTEN__)
    const std::string text(line);
    EM_ASM(
        {
            var text = UTF8ToString($1);
            $0 ? console.error(text) : console.info(text);
            if (Module["onLogLine"]) {
                Module["onLogLine"]($0 ? "error" : "info", text);
            }
        },
        level == Log::Level::Error, text.c_str());
#elif defined(__linux__) && !defined(__ANDROID__)
    std::string text(level == Log::Level::Error ? "ERROR: " : "INFO: ");
    text.append(line);
    text.push_back('\n');
    WriteAll(STDERR_FILENO, text);
#else
    const std::string text(line);
    if (level == Log::Level::Error) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
    } else {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
    }
#endif
}

LogState& State() {
    static LogState state;
    return state;
}

void Write(Log::Level level, std::string_view line) {
    LogState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.console) {
            Console(level, line);
        }
        if (state.file >= 0) {
            std::string text(level == Log::Level::Error ? "ERROR: " : "");
            text.append(line);
            text.push_back('\n');
            WriteAll(state.file, text);
        }
    }
    std::lock_guard dispatching(state.dispatch);
    std::vector<Log::Listener> listeners;
    {
        // A copy: a listener may add or remove listeners.
        std::lock_guard lock(state.mutex);
        for (auto& [id, listener] : state.listeners) {
            listeners.push_back(listener);
        }
    }
    for (auto& listener : listeners) {
        listener(level, line);
    }
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(Level::Plain, line);
}

void Log::Error(std::string_view line) {
    Write(Level::Error, line);
}

bool Log::SetFile(const std::string& path, std::string* error) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file >= 0) {
        close(state.file);
        state.file = -1;
    }
    if (path.empty()) {
        return true;
    }
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    // Only a new or a regular file is written: a link is not followed (its target is not
    // overwritten), and a pipe or a device is refused without waiting for a reader.
    const int fd = open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        switch (errno) {
            case ELOOP:
                return fail("it is a symbolic link, not a regular file");
            case ENXIO:
                return fail("it is a pipe, not a regular file");
            case EISDIR:
                return fail("it is a folder, not a regular file");
            default:
                return fail(std::strerror(errno));
        }
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        const char* kind = S_ISFIFO(info.st_mode)                           ? "a pipe"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                            : "not a file";
        return fail(std::string("it is ") + kind + ", not a regular file");
    }
    if (ftruncate(fd, 0) != 0) {
        const int code = errno;
        close(fd);
        return fail(std::strerror(code));
    }
    state.file = fd;
    return true;
}

void Log::SetConsole(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard dispatching(state.dispatch);
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}
