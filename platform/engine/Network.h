#pragma once

#include "platform/engine/EngineOptions.h"

// Network reachability: any interface other than loopback up, unless the command line
// forces it.
class Network {
public:
    explicit Network(NetworkMode mode) : mode(mode) {}

    // Whether the network is reachable by any means.
    bool IsReachable() const;
    // Change the mode (tests).
    void SetMode(NetworkMode value) { mode = value; }

private:
    NetworkMode mode;
};
