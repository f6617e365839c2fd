// The runs of opaque pixels of each row of a colour-keyed 16-bit picture, found once per
// change of its pixels, so that a keyed blit copies whole runs instead of testing pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class OpaqueRuns {
  public:
    // A key matches the pixels p with (uint16_t)(p - low) <= span.
    struct Key {
        uint16_t low = 0;
        uint16_t span = 0;
    };

    // Finds the runs of the width x height pixels (stride pixels a row). False, holding
    // nothing, when the picture is too wide for the runs' 16-bit columns or its key too
    // scattered for runs to pay (and to stay small): then test the pixels one by one.
    bool Build(const uint16_t* pixels, int32_t width, int32_t height, int32_t stride, Key key);
    // Forgets the runs and gives their memory back.
    void Release();
    // Copies the opaque pixels of columns x1..x2-1 of rows y1..y2-1 (within the picture the
    // runs were built from) to dst, whose rows are dstStride pixels apart.
    void Copy(const uint16_t* pixels, int32_t stride, int32_t x1, int32_t y1, int32_t x2,
              int32_t y2, uint16_t* dst, int32_t dstStride) const;
    // Bytes the runs hold.
    size_t Bytes() const;

  private:
    struct Run {
        uint16_t begin;
        uint16_t end;  // exclusive
    };
    // Row y's runs are runs_[rowStart_[y]] .. runs_[rowStart_[y + 1] - 1], left to right.
    std::vector<uint32_t> rowStart_;
    std::vector<Run> runs_;
};
