#pragma once

#include <SDL.h>

#include <memory>

// The connection to the X display of a window on SDL's X11 video, watched from outside
// Xlib: the wait between frames sleeps on its socket, so that a frame can tell whether
// anything arrived for it without reading the connection.
class X11Connection {
public:
    // The connection of a window on SDL's X11 video, through the Xlib that SDL loaded;
    // nullptr on any other video, or where that Xlib is not loaded.
    static std::unique_ptr<X11Connection> Of(SDL_Window* window);

    // Sleep this many seconds, noting whether the connection received anything meanwhile
    // (or a signal came); what arrived is left to the next frame.
    void Wait(double seconds);
    // Whether the connection has received anything since the last call (since its last
    // wait, or now where it did not wait), or Xlib holds events it has read already.
    bool HasInput();

private:
    X11Connection(void* display, int socket, void* eventsQueued)
        : display(display), socket(socket), eventsQueued(eventsQueued) {}

    // Xlib's display, its socket and its XEventsQueued (Xlib's types stay in the .cpp); not
    // used where SDL has no X11 video (the browser).
    [[maybe_unused]] void* display;
    [[maybe_unused]] int socket;
    [[maybe_unused]] void* eventsQueued;
    [[maybe_unused]] bool waited = false;
    [[maybe_unused]] bool received = false;
};
