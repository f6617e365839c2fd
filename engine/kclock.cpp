#include "engine/kclock.h"

#include "platform/platform.h"

namespace {

// Set by Init; the platform clock needs no preparation, the flag only records the call.
bool clockReady = false;

}  // namespace

void KClock::Init() {
    clockReady = true;
}

uint32_t KClock::GetMilliseconds() {
    return plat::Milliseconds();
}
