/*
 * Opens its own connection to the X display and sends made-up events through the server to the
 * game's window. The constructor takes the window's id and the game's socket from SDL. Uncover and
 * Close each fill an event for Send, after which Arrived can watch the game's socket.
 */
#include "tests/render/X11OtherClient.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

namespace {

// An Xlib function of the copy SDL loaded.
template <typename F>
F Xlib(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

X11OtherClient::X11OtherClient(SDL_Window* game) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL reads the version set above to know the struct's layout. On failure display stays null,
    // so Connected() is false.
    if (!SDL_GetWindowWMInfo(game, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    window = info.info.x11.window;
    gameSocket = ConnectionNumber(info.info.x11.display);
    if (auto open = Xlib<decltype(&XOpenDisplay)>("XOpenDisplay")) {
        display = open(nullptr);
    }
}

X11OtherClient::~X11OtherClient() {
    if (display) {
        Xlib<decltype(&XCloseDisplay)>("XCloseDisplay")(static_cast<Display*>(display));
    }
}

void X11OtherClient::Uncover() {
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    event.xexpose.width = 10;
    event.xexpose.height = 10;
    Send(&event);
}

void X11OtherClient::Close() {
    auto intern = Xlib<decltype(&XInternAtom)>("XInternAtom");
    Display* d = static_cast<Display*>(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Send(&event);
}

bool X11OtherClient::Arrived() const {
    // Polling reads nothing, so the bytes stay for the game; 10000 is milliseconds.
    pollfd watched{gameSocket, POLLIN, 0};
    return poll(&watched, 1, 10000) == 1;
}

void X11OtherClient::Send(void* event) {
    Display* d = static_cast<Display*>(display);
    // With an empty mask the server delivers the event to the client that created the window.
    Xlib<decltype(&XSendEvent)>("XSendEvent")(d, window, False, NoEventMask,
                                              static_cast<XEvent*>(event));
    // Without this the request could stay in Xlib's output buffer.
    Xlib<decltype(&XSync)>("XSync")(d, False);
}
