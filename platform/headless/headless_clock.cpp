// The virtual clock: a read ticks it by 1 microsecond, a sleep moves it to the sleep's
// end.
#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;

uint32_t Milliseconds() {
    headless::detail::Tick();
    return headless::detail::NowMs();
}

void YieldThread() {}

void SleepMs(uint32_t ms) {
    Get().micros += static_cast<uint64_t>(ms) * 1000u;
    headless::detail::ApplyDueEvents();
}

void SleepUntilMilliseconds(uint32_t ms) {
    const uint32_t ahead = ms - headless::detail::NowMs();
    if (ahead == 0 || ahead >= 0x80000000u) return;
    headless::detail::JumpAhead(ahead);
}

}  // namespace plat
