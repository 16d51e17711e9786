// Row loops over 16-bit pixels that the drawing paths of every frame share
// (windows, the half-dark bands, keyed and paletted sprites, kept text).
// Each is built twice, for the processor's 256-bit integer vectors and for
// the baseline, and the processor's features, read once at load time, pick
// one; both give the same pixels, bit for bit, since every step is integer
// and exact.
#pragma once

#include <cstdint>

namespace pixelrows {

namespace detail {
extern const bool gWide;
void HalfWide(uint16_t* d, int n, uint16_t mask);
void HalfPlain(uint16_t* d, int n, uint16_t mask);
void QuarterWide(uint16_t* d, int n, uint16_t mask);
void QuarterPlain(uint16_t* d, int n, uint16_t mask);
int FindWide(const uint16_t* s, int from, int n, uint16_t key, bool equal);
int FindPlain(const uint16_t* s, int from, int n, uint16_t key, bool equal);
void CopyHalfWide(uint16_t* d, const uint16_t* s, int n, uint16_t mask);
void CopyHalfPlain(uint16_t* d, const uint16_t* s, int n, uint16_t mask);
void CopyKeyedWide(uint16_t* d, const uint16_t* s, int n, uint16_t key);
void CopyKeyedPlain(uint16_t* d, const uint16_t* s, int n, uint16_t key);
void CopyKeyedRowsWide(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                       uint16_t key);
void CopyKeyedRowsPlain(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                        uint16_t key);
void CopyDarkeningKeyWide(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter);
void CopyDarkeningKeyPlain(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter);
void CopyKeptWide(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                  uint16_t mask);
void CopyKeptPlain(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                   uint16_t mask);
void CopyUnderMaskWide(uint16_t* d, const uint16_t* v, const uint16_t* m, int n);
void CopyUnderMaskPlain(uint16_t* d, const uint16_t* v, const uint16_t* m, int n);
}  // namespace detail

// d[i] = (d[i] >> 1) & mask: the pixel at half brightness.
inline void Half(uint16_t* d, int n, uint16_t mask)
{
    detail::gWide ? detail::HalfWide(d, n, mask) : detail::HalfPlain(d, n, mask);
}

// d[i] = (d[i] >> 2) & mask: the pixel at a quarter of its brightness.
inline void Quarter(uint16_t* d, int n, uint16_t mask)
{
    detail::gWide ? detail::QuarterWide(d, n, mask) : detail::QuarterPlain(d, n, mask);
}

// The first i in [from, n) where s[i] is the key (or, NextOther, is not),
// or n when there is none.
inline int NextKey(const uint16_t* s, int from, int n, uint16_t key)
{
    return detail::gWide ? detail::FindWide(s, from, n, key, true) : detail::FindPlain(s, from, n, key, true);
}
inline int NextOther(const uint16_t* s, int from, int n, uint16_t key)
{
    return detail::gWide ? detail::FindWide(s, from, n, key, false) : detail::FindPlain(s, from, n, key, false);
}

// d[i] = (s[i] >> 1) & mask: a copy at half brightness, the same pixels as
// a copy and then Half, in one pass.
inline void CopyHalf(uint16_t* d, const uint16_t* s, int n, uint16_t mask)
{
    detail::gWide ? detail::CopyHalfWide(d, s, n, mask) : detail::CopyHalfPlain(d, s, n, mask);
}

// d[i] = s[i] unless s[i] is the transparent key.
inline void CopyKeyed(uint16_t* d, const uint16_t* s, int n, uint16_t key)
{
    detail::gWide ? detail::CopyKeyedWide(d, s, n, key) : detail::CopyKeyedPlain(d, s, n, key);
}

// CopyKeyed over `rows` rows, each of n pixels, the rows `dPitch` and
// `sPitch` bytes apart.
inline void CopyKeyedRows(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                          uint16_t key)
{
    detail::gWide ? detail::CopyKeyedRowsWide(d, dPitch, s, sPitch, n, rows, key)
                  : detail::CopyKeyedRowsPlain(d, dPitch, s, sPitch, n, rows, key);
}

// d[i] = s[i], except where s[i] is the key: there d[i] darkens to a
// quarter, (d[i] >> 2) & quarter.
inline void CopyDarkeningKey(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter)
{
    detail::gWide ? detail::CopyDarkeningKeyWide(d, s, n, key, quarter)
                  : detail::CopyDarkeningKeyPlain(d, s, n, key, quarter);
}

// d[i] = (d[i] & keep[i]) | value[i] | ((d[i] >> 1) & mask & shadow[i]):
// a kept copy whose pixels either keep the destination, set a colour or
// halve what is under them.
inline void CopyKept(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                     uint16_t mask)
{
    detail::gWide ? detail::CopyKeptWide(d, value, keep, shadow, n, mask)
                  : detail::CopyKeptPlain(d, value, keep, shadow, n, mask);
}

// d[i] = (d[i] & ~m[i]) | v[i]: a picture over a mask of the pixels it sets.
inline void CopyUnderMask(uint16_t* d, const uint16_t* v, const uint16_t* m, int n)
{
    detail::gWide ? detail::CopyUnderMaskWide(d, v, m, n) : detail::CopyUnderMaskPlain(d, v, m, n);
}

}  // namespace pixelrows
