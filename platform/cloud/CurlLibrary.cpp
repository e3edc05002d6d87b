// The browser build has no libcurl: HttpTransferBrowser.cpp serves its requests.
#ifndef __EMSCRIPTEN__
#include "platform/cloud/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The library's run-time name (its soname), as the package installs it.
constexpr const char* libraryName = "libcurl.so.4";

// Looks up one function and stores it in the typed pointer given, whose type decides the cast.
// Only the first name not found is kept in missing, so the caller can resolve a whole list and
// test once at the end.
template <typename Function>
bool Resolve(void* handle, const char* name, Function*& into, std::string* missing) {
    into = reinterpret_cast<Function*>(dlsym(handle, name));
    if (into == nullptr && missing->empty()) {
        *missing = name;
    }
    return into != nullptr;
}

// Outcome of the one attempt to load: the table is complete only when ok is true, otherwise error
// holds the reason.
struct Loaded {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

Loaded Load() {
    Loaded loaded;
    // Kept for the life of the process: transfers may run on any thread until it ends.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, and a string must not be built from null, so the library's name
        // takes its place.
        const char* why = dlerror();
        loaded.error = std::string("libcurl cannot be loaded (") + (why ? why : libraryName) + ")";
        return loaded;
    }
    CurlLibrary& l = loaded.library;
    std::string missing;
    Resolve(handle, "curl_global_init", l.globalInit, &missing);
    Resolve(handle, "curl_easy_init", l.easyInit, &missing);
    Resolve(handle, "curl_easy_cleanup", l.easyCleanup, &missing);
    Resolve(handle, "curl_easy_setopt", l.easySetopt, &missing);
    Resolve(handle, "curl_easy_getinfo", l.easyGetinfo, &missing);
    Resolve(handle, "curl_easy_strerror", l.easyStrerror, &missing);
    Resolve(handle, "curl_multi_init", l.multiInit, &missing);
    Resolve(handle, "curl_multi_cleanup", l.multiCleanup, &missing);
    Resolve(handle, "curl_multi_add_handle", l.multiAddHandle, &missing);
    Resolve(handle, "curl_multi_remove_handle", l.multiRemoveHandle, &missing);
    Resolve(handle, "curl_multi_perform", l.multiPerform, &missing);
    Resolve(handle, "curl_multi_poll", l.multiPoll, &missing);
    Resolve(handle, "curl_multi_info_read", l.multiInfoRead, &missing);
    Resolve(handle, "curl_slist_append", l.slistAppend, &missing);
    Resolve(handle, "curl_slist_free_all", l.slistFreeAll, &missing);
    // A library lacking even one function is refused whole, so code that gets the table needs no
    // null checks.
    if (!missing.empty()) {
        loaded.error = std::string(libraryName) + " has no " + missing;
        return loaded;
    }
    // libcurl needs its global set-up before other calls; doing it here puts it ahead of each use
    // of the table.
    if (l.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "libcurl cannot be initialised";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // A function-local static is built once even when several threads arrive together; the others
    // wait for it. A failed load is kept as well and not tried again.
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}
#endif
