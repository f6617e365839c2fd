// The start-up trace.
#pragma once

// Start-up step names; deliberately neither shown nor written.
inline void Trace(const char*) {}
