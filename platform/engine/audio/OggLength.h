#pragma once

#include <optional>
#include <string>

#include "platform/engine/audio/ClipHeader.h"

// The rate, channels and total of sample frames of a plain Ogg Vorbis file (one logical
// stream), from its pages alone: the identification header, the block sizes of the first
// audio page's packets and the last page's granule position, as a full Vorbis reader counts
// them. Nothing for anything else (several streams, damaged pages, ...): a full reader must
// tell those.
std::optional<ClipHeader> ReadOggLength(const std::string& path);
