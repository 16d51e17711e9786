// The size and checksum by which a host announces a scenario file and a
// joining machine tells whether its own copy is the same: the seed plus
// every byte of the file taken as a signed 8-bit value, added in unsigned
// 32-bit arithmetic (it wraps; it is not a strong check, only the one every
// machine computes alike).
#pragma once

#include <cstddef>
#include <cstdint>

// Adds the bytes to the running sum.
uint32_t AddChecksumBytes(uint32_t sum, const unsigned char* bytes, size_t count);

// Reads the game path (user, mod, data folder) to its end. False when it
// cannot be opened or read, or is larger than a 32-bit size.
bool ScenarioFileChecksum(const char* gamePath, int32_t seed, int32_t* size, int32_t* checksum);
