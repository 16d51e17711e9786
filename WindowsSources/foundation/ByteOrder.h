// Data files and network frames are little-endian. These read and write
// fixed-size fields in that order on any machine (on a little-endian machine
// the conversions are plain copies).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
inline uint32_t SwapBytes32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

inline uint16_t LittleToHost16(uint16_t v)
{
    return std::endian::native == std::endian::little ? v : SwapBytes16(v);
}
inline uint32_t LittleToHost32(uint32_t v)
{
    return std::endian::native == std::endian::little ? v : SwapBytes32(v);
}
inline uint16_t HostToLittle16(uint16_t v) { return LittleToHost16(v); }
inline uint32_t HostToLittle32(uint32_t v) { return LittleToHost32(v); }

// Fields at any alignment.
inline uint16_t ReadLE16(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t ReadLE32(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
inline float ReadLEFloat(const void* p)
{
    uint32_t bits = ReadLE32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline void WriteLE16(void* p, uint16_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void WriteLE32(void* p, uint32_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void WriteLEFloat(void* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    WriteLE32(p, bits);
}

// Converts an array of 16/32-bit fields read from a little-endian file to
// host order in place (nothing to do on a little-endian machine).
inline void LittleToHostArray16(uint16_t* v, size_t n)
{
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < n; ++i)
            v[i] = SwapBytes16(v[i]);
}
inline void LittleToHostArray32(uint32_t* v, size_t n)
{
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < n; ++i)
            v[i] = SwapBytes32(v[i]);
}
