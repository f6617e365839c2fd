// A runner script handed to the headless backend as its timed events.
#pragma once

#include <cstdint>
#include <filesystem>

#include "apps/runner/script.h"

// Queues the script's events (those up to until, when hasUntil, and then the close at
// until); joystick 0 is plugged in when the script uses it. Shots go to outDir.
void QueueScript(const RunnerScript& script, const std::filesystem::path& outDir, bool hasUntil,
                 uint32_t until);
