// An auto-reset event: Signal wakes one wait (or the next one), then the event is clear
// again. The music stream waits on two of these, one per buffer half.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class AutoResetEvent {
  public:
    // Sets the event; a waiter, present or next, takes it.
    void Signal() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            signalled_ = true;
        }
        wake_.notify_one();
    }
    // Waits up to ms milliseconds; true (and the event cleared) when it was set.
    bool Wait(uint32_t ms) {
        std::unique_lock<std::mutex> guard(lock_);
        if (!wake_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled_; })) {
            return false;
        }
        signalled_ = false;
        return true;
    }

  private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool signalled_ = false;
};
