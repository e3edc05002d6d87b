#pragma once

#include <mutex>

// SDL starts and stops its subsystems without a lock of its own. The sound output may open on
// a thread of its own while the main thread starts or stops the video, so every start and
// stop of a subsystem holds this lock.
std::mutex& SdlSubsystemLock();
