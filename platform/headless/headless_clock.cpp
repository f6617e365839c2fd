// The virtual clock: a read ticks it by 1 ms, a sleep moves it by the time slept.
#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;

uint32_t Milliseconds() {
    headless::detail::Tick();
    return Get().now;
}

void YieldThread() {}

void SleepMs(uint32_t ms) {
    // Step through the slept time so that events due meanwhile apply in order.
    auto& s = Get();
    s.now += ms;
    headless::detail::ApplyDueEvents();
}

}  // namespace plat
