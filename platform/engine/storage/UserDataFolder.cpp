/*
 * Builds the per-user folder path and makes sure its folders exist, returning nothing and filling
 * error on failure. In the browser build SDL does both; elsewhere the path comes from the
 * environment and each level is created in turn. The caller must pass a valid error pointer, since
 * it is written without a check.
 */
#include "platform/engine/storage/UserDataFolder.h"

#include <sys/stat.h>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::optional<std::string> UserDataFolder(const std::string& org, const std::string& app,
                                          std::string* error) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has its own place for it, which the page keeps.
    char* pref = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (pref == nullptr) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    // Copied first, because SDL's buffer has to be released with SDL_free.
    std::string found(pref);
    SDL_free(pref);
    return found;
#else
    std::string path;
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        path = data;
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
    } else if (const char* home = std::getenv("HOME")) {
        path = home;
        path += path.empty() || path.back() != '/' ? "/.local/share/" : ".local/share/";
    } else {
        *error = "neither XDG_DATA_HOME nor HOME environment is set";
        return std::nullopt;
    }
    if (!org.empty()) {
        path += org + "/";
    }
    // The closing slash also makes the loop below create the last folder: "/a/b/" yields "/a",
    // then "/a/b".
    path += app + "/";
    // Every folder of the path, the first one after the root included, private to the user.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A folder that already exists is fine and keeps its mode; 0700 applies only to new ones.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = "Couldn't create directory '" + folder + "': '" + std::strerror(errno) + "'";
            return std::nullopt;
        }
    }
    return path;
#endif
}
