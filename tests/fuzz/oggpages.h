// The pages of an Ogg stream sealed again after a change: each page carries a checksum of
// its bytes, and a page whose checksum does not match is skipped before any decoder sees
// it, so random changes alone barely reach the decoder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Rewrites the checksum of every whole page of the stream in data ("OggS", its header,
// its segment table and its body), as its writer would have; bytes that are no page stay.
void SealOggPages(uint8_t* data, size_t size);

}  // namespace fuzz
