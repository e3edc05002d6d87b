#include "platform/engine/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cerrno>
#else
#include <SDL.h>
#endif

#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct LogState {
    std::mutex mutex;
    // Held while listeners run: they get one line at a time, and none is called once
    // RemoveListener has returned. Recursive, so that a listener may log or remove itself.
    std::recursive_mutex dispatch;
    std::ofstream file;
    bool console = true;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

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
    std::string_view rest(text);
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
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
        if (state.file.is_open()) {
            state.file << (level == Log::Level::Error ? "ERROR: " : "") << line << '\n';
            state.file.flush();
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

bool Log::SetFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    if (path.empty()) {
        return true;
    }
    state.file.open(path, std::ios::out | std::ios::trunc);
    return state.file.is_open();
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
