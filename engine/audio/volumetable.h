// The attenuation curve shared by every KSample: effective volume 0..99 to hundredths of a
// decibel below full level.
#pragma once

#include <cstdint>

// Attenuation for effective volume 0..99; entry 0 is the device's silence (10000).
extern const int32_t VolumeTable[100];

// The table index for a global volume and an object volume: (global * object) / 100,
// truncated toward zero and limited to 0..99.
int32_t VolumeIndex(int32_t globalVolume, int32_t objectVolume);
