#pragma once

#include <string>

class Engine;

// Draws an engine's frame into a picture in memory and saves it (headless screenshots).
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // Draw the current frame and write it to a PNG file; false with an error line if it fails.
    virtual bool SavePng(Engine& engine, const std::string& path) = 0;
};
