#pragma once

#include <functional>
#include <string>
#include <string_view>

// The engine's log: plain and error lines, to SDL's log (in the browser, its console by level)
// and optionally to a file.
class Log {
public:
    enum class Level { Plain, Error };
    using Listener = std::function<void(Level, std::string_view)>;

    // Write a plain line.
    static void Info(std::string_view line);
    // Write an error line.
    static void Error(std::string_view line);
    // Also write every line to this file, from empty (empty path to stop). Only a new or a
    // regular file is taken, never through a link; false with the reason when it is not.
    static bool SetFile(const std::string& path, std::string* error = nullptr);
    // Keep quiet on the console (lines still reach the file and the listeners).
    static void SetConsole(bool enabled);
    // Call a function for every line, one line at a time whatever thread writes; returns an
    // id for RemoveListener.
    static int AddListener(Listener listener);
    // Stop calling a listener; once this returns it is not running and is not called again.
    static void RemoveListener(int id);
};
