// A 64-bit fingerprint of bytes (FNV-1a), for telling one set of data from another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class Fingerprint {
  public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001B3ull;
        }
    }
    // A plain value by its bytes (the game runs on little-endian machines only).
    template <typename T>
    void AddValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        Add(bytes, sizeof bytes);
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};
