/*
 * Answers a sound's length from its file's header, on the first request, for runs in which nothing
 * is played.
 */
#include "platform/engine/audio/HeaderClip.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipHeader.h"

HeaderClip::HeaderClip(std::string path, std::string name)
    : path(std::move(path)), name(std::move(name)) {}

float HeaderClip::Length() const {
    if (read) {
        return length;
    }
    // Set before the attempt, so a file that cannot be read is tried and logged once and its
    // length stays 0.
    read = true;
    std::string problem;
    if (const std::optional<ClipHeader> header = ClipHeader::ReadKept(path, &problem)) {
        length = header->Seconds();
        if (!header->frames) {
            Log::Error("Sound " + path + " has no length in its header and nothing decodes it");
        }
    } else {
        Log::Error("Sound " + path + " has no readable header (" + problem + ")");
        Log::Error("Sound " + path + " has no length in its header and nothing decodes it");
    }
    return length;
}
