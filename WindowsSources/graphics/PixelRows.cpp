#include "graphics/PixelRows.h"

#include <cstddef>

namespace pixelrows {

namespace {

// The loops, written once; each is inlined into a baseline and a 256-bit
// wrapper, where the compiler vectorises it for that instruction set.
#define VT2_ROW_BODY [[gnu::always_inline]] inline

VT2_ROW_BODY void HalfBody(uint16_t* d, int n, uint16_t mask)
{
    for (int i = 0; i < n; ++i)
        d[i] = static_cast<uint16_t>((d[i] >> 1) & mask);
}

VT2_ROW_BODY void CopyKeyedBody(uint16_t* d, const uint16_t* s, int n, uint16_t key)
{
    // A select of whole vectors: a transparent pixel is stored back as it was.
    for (int i = 0; i < n; ++i) {
        const uint16_t v = s[i];
        d[i] = v != key ? v : d[i];
    }
}

VT2_ROW_BODY void CopyKeyedRowsBody(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n,
                                    int rows, uint16_t key)
{
    for (int r = 0; r < rows; ++r)
        CopyKeyedBody(reinterpret_cast<uint16_t*>(d + static_cast<ptrdiff_t>(r) * dPitch),
                      reinterpret_cast<const uint16_t*>(s + static_cast<ptrdiff_t>(r) * sPitch), n, key);
}

VT2_ROW_BODY void CopyDarkeningKeyBody(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter)
{
    for (int i = 0; i < n; ++i) {
        const uint16_t p = s[i];
        d[i] = p == key ? static_cast<uint16_t>((d[i] >> 2) & quarter) : p;
    }
}

VT2_ROW_BODY void CopyKeptBody(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow,
                               int n, uint16_t mask)
{
    for (int i = 0; i < n; ++i) {
        const uint16_t under = d[i];
        d[i] = static_cast<uint16_t>((under & keep[i]) | value[i] | (((under >> 1) & mask) & shadow[i]));
    }
}

VT2_ROW_BODY void CopyUnderMaskBody(uint16_t* d, const uint16_t* v, const uint16_t* m, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = static_cast<uint16_t>((d[i] & ~m[i]) | v[i]);
}

}  // namespace

namespace detail {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VT2_WIDE __attribute__((target("avx2")))
// The processor's features are read first: this may run before any other
// constructor. Until it has run, the baseline loops serve.
const bool gWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
#define VT2_WIDE
const bool gWide = false;
#endif

VT2_WIDE void HalfWide(uint16_t* d, int n, uint16_t mask) { HalfBody(d, n, mask); }
void HalfPlain(uint16_t* d, int n, uint16_t mask) { HalfBody(d, n, mask); }

VT2_WIDE void CopyKeyedWide(uint16_t* d, const uint16_t* s, int n, uint16_t key) { CopyKeyedBody(d, s, n, key); }
void CopyKeyedPlain(uint16_t* d, const uint16_t* s, int n, uint16_t key) { CopyKeyedBody(d, s, n, key); }

VT2_WIDE void CopyKeyedRowsWide(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                                uint16_t key)
{
    CopyKeyedRowsBody(d, dPitch, s, sPitch, n, rows, key);
}
void CopyKeyedRowsPlain(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                        uint16_t key)
{
    CopyKeyedRowsBody(d, dPitch, s, sPitch, n, rows, key);
}

VT2_WIDE void CopyDarkeningKeyWide(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter)
{
    CopyDarkeningKeyBody(d, s, n, key, quarter);
}
void CopyDarkeningKeyPlain(uint16_t* d, const uint16_t* s, int n, uint16_t key, uint16_t quarter)
{
    CopyDarkeningKeyBody(d, s, n, key, quarter);
}

VT2_WIDE void CopyKeptWide(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                           uint16_t mask)
{
    CopyKeptBody(d, value, keep, shadow, n, mask);
}
void CopyKeptPlain(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                   uint16_t mask)
{
    CopyKeptBody(d, value, keep, shadow, n, mask);
}

VT2_WIDE void CopyUnderMaskWide(uint16_t* d, const uint16_t* v, const uint16_t* m, int n)
{
    CopyUnderMaskBody(d, v, m, n);
}
void CopyUnderMaskPlain(uint16_t* d, const uint16_t* v, const uint16_t* m, int n) { CopyUnderMaskBody(d, v, m, n); }

}  // namespace detail

}  // namespace pixelrows
