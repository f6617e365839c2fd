// The largest block SDL (and SDL_image, which allocates through it) asks for while an
// object of this class lives: what a reader sets aside for a file, before it finds
// the file damaged.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>

namespace sdl_allocations {

// One at a time: a second would take the first one's counting functions for SDL's own.
class LargestSdlAllocation {
  public:
    LargestSdlAllocation() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        // The counting functions hand every block to SDL's own, so blocks made before
        // and freed after (or the other way round) go back where they came from.
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
        Reset();
    }
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    LargestSdlAllocation(const LargestSdlAllocation&) = delete;
    LargestSdlAllocation& operator=(const LargestSdlAllocation&) = delete;

    void Reset() { largest_ = 0; }
    size_t Largest() const { return largest_; }

  private:
    static void Saw(size_t n) {
        size_t was = largest_;
        while (n > was && !largest_.compare_exchange_weak(was, n)) {
        }
    }
    static void* Malloc(size_t n) {
        Saw(n);
        return malloc_(n);
    }
    static void* Calloc(size_t count, size_t n) {
        Saw(count * n);
        return calloc_(count, n);
    }
    static void* Realloc(void* p, size_t n) {
        Saw(n);
        return realloc_(p, n);
    }
    static void Free(void* p) { free_(p); }

    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::atomic<size_t> largest_{0};
};

}  // namespace sdl_allocations
