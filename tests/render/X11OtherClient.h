#pragma once

#include <SDL.h>

// A second client of the X display, sending events to the game's window as the server or
// another program would (Xlib's header stays in the .cpp: its short names clash with ours).
class X11OtherClient {
public:
    // A client for the window, which must be on SDL's X11 video.
    explicit X11OtherClient(SDL_Window* window);
    ~X11OtherClient();
    X11OtherClient(const X11OtherClient&) = delete;
    X11OtherClient& operator=(const X11OtherClient&) = delete;

    // Whether it is connected, and the window is on X11.
    bool Connected() const { return display != nullptr; }
    // The window is to be drawn again, as after another window uncovered it.
    void Uncover();
    // The window's close button.
    void Close();
    // Wait until what was sent is on the game's connection, unread (false after a long
    // bound, which keeps a fault from hanging the test).
    bool Arrived() const;

private:
    // Send an event to the window and wait until the server has handled it.
    void Send(void* event);

    void* display = nullptr;
    unsigned long window = 0;
    int gameSocket = -1;
};
