// Row loops over 16-bit pixels that the drawing paths of every frame share
// (windows, the half-dark bands, keyed and paletted sprites, kept text, the
// map's copy into the back buffer).
// Each is built twice, for the processor's 256-bit integer vectors and for
// the baseline, and the processor's features, read once at load time, pick
// one; both give the same pixels, bit for bit, since every step is integer
// and exact.
#pragma once

#include <cstdint>
#include <cstring>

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
void CopyJoinedWide(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest);
void CopyJoinedPlain(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest);
}  // namespace detail

// The least bytes of a copy, and of a row of it, that CopyJoined streams
// past the caches.
constexpr int64_t kStreamedCopyBytes = 1 << 20;
constexpr int kStreamedRowBytes = 1024;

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

// d[0, first) = a[0, first), then d[first, first + rest) = b[0, rest): a
// row of a picture that wraps, its end and then its start, one of the rows
// of a copy of `copyBytes` in all. The rows of a copy larger than the caches
// keep (the whole map into the back buffer as it scrolls) are written with
// streaming stores: they take no cache line for ownership, so the copy moves
// two thirds of the bytes, and they leave the caches to what the frame reads
// next. A smaller copy, whose lines may still be cached, and a narrow row,
// whose partial lines would be written twice, are copied the plain way. A
// thread's streamed rows are seen by the others only after it calls
// EndStreamedRows.
inline void CopyJoined(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest,
                       int64_t copyBytes)
{
    if (copyBytes < kStreamedCopyBytes || first + rest < kStreamedRowBytes || !detail::gWide) {
        std::memcpy(d, a, static_cast<size_t>(first));
        if (rest > 0)
            std::memcpy(d + first, b, static_cast<size_t>(rest));
        return;
    }
    detail::CopyJoinedWide(d, a, first, b, rest);
}

// Orders the streaming stores of this thread's CopyJoined calls before its
// later stores: a thread that hands its rows to another (a worker's band of
// a copy) calls it once, after its last row. A fence for each row would wait
// that many times for the rows to reach memory.
void EndStreamedRows();

}  // namespace pixelrows
