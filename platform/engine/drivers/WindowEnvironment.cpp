#include "platform/engine/drivers/WindowEnvironment.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// What SetForVideoStart set.
std::vector<std::string> setHere;

}  // namespace

void WindowEnvironment::SetForVideoStart() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    for (auto [name, value] : {
             // The game takes no typed text, yet the X input method reads the locale's whole
             // table of compose sequences (thousands of lines) as the window opens.
             std::pair{"XCOMPOSEFILE", "/dev/null"},
             // Without a session bus SDL would launch one (a process forked and run) only to
             // find no screen saver or input method on it; no transport serves this address.
             std::pair{"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
         }) {
        if (!std::getenv(name) && setenv(name, value, 0) == 0) {
            setHere.emplace_back(name);
        }
    }
#endif
}

void WindowEnvironment::TakeBack() {
    for (const std::string& name : setHere) {
        unsetenv(name.c_str());
    }
    setHere.clear();
}
