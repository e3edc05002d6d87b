#include "platform/engine/drivers/X11Connection.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
#define LUDO_X11_CONNECTION 1
#include <dlfcn.h>
#include <poll.h>
#include <time.h>

#include <cerrno>
#endif

namespace {

#ifdef LUDO_X11_CONNECTION
timespec Plus(timespec t, double seconds) {
    const auto nanoseconds = static_cast<long long>(seconds * 1e9);
    t.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
    t.tv_nsec += static_cast<long>(nanoseconds % 1000000000);
    if (t.tv_nsec >= 1000000000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000;
    }
    return t;
}
#endif

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Of(SDL_Window* window) {
#ifdef LUDO_X11_CONNECTION
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return nullptr;
    }
    // Only the Xlib that SDL already uses: nothing is loaded here.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) {
        return nullptr;
    }
    auto connectionNumber =
        reinterpret_cast<decltype(&XConnectionNumber)>(dlsym(xlib, "XConnectionNumber"));
    void* eventsQueued = dlsym(xlib, "XEventsQueued");
    // The handle only counts a reference: SDL keeps the library loaded while its video runs.
    dlclose(xlib);
    if (!connectionNumber || !eventsQueued) {
        return nullptr;
    }
    const int socket = connectionNumber(info.info.x11.display);
    if (socket < 0) {
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(
        new X11Connection(info.info.x11.display, socket, eventsQueued));
#else
    (void)window;
    return nullptr;
#endif
}

void X11Connection::Wait(double seconds) {
#ifdef LUDO_X11_CONNECTION
    waited = true;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const timespec due = Plus(start, seconds);
    pollfd watched{socket, POLLIN, 0};
    const timespec timeout = Plus({}, seconds);
    if (ppoll(&watched, 1, &timeout, nullptr) == 0) {
        return;
    }
    // Data, a closed connection or a signal: the next frame reads the connection. The frame
    // is still due when it was; sleep on for the rest.
    received = true;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
#else
    (void)seconds;
#endif
}

bool X11Connection::HasInput() {
#ifdef LUDO_X11_CONNECTION
    if (!waited) {
        pollfd watched{socket, POLLIN, 0};
        received = received || poll(&watched, 1, 0) != 0;
    }
    // QueuedAlready counts what Xlib holds without reading the connection (a reply that SDL
    // waited for brings the events before it into that queue).
    const auto queued = reinterpret_cast<decltype(&XEventsQueued)>(eventsQueued);
    const bool input = received || queued(static_cast<Display*>(display), QueuedAlready) > 0;
    waited = false;
    received = false;
    return input;
#else
    return true;
#endif
}
