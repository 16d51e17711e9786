#include "graphics/PixelRows.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VT2_WIDE_INTRINSICS 1
#else
#define VT2_WIDE_INTRINSICS 0
#endif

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

VT2_ROW_BODY void QuarterBody(uint16_t* d, int n, uint16_t mask)
{
    for (int i = 0; i < n; ++i)
        d[i] = static_cast<uint16_t>((d[i] >> 2) & mask);
}

VT2_ROW_BODY int FindBody(const uint16_t* s, int from, int n, uint16_t key, bool equal)
{
    int i = from;
    while (i < n && (s[i] == key) != equal)
        ++i;
    return i;
}

VT2_ROW_BODY void CopyHalfBody(uint16_t* d, const uint16_t* s, int n, uint16_t mask)
{
    for (int i = 0; i < n; ++i)
        d[i] = static_cast<uint16_t>((s[i] >> 1) & mask);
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

#if VT2_WIDE_INTRINSICS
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
VT2_WIDE void QuarterWide(uint16_t* d, int n, uint16_t mask) { QuarterBody(d, n, mask); }
void QuarterPlain(uint16_t* d, int n, uint16_t mask) { QuarterBody(d, n, mask); }
int FindPlain(const uint16_t* s, int from, int n, uint16_t key, bool equal) { return FindBody(s, from, n, key, equal); }
VT2_WIDE void CopyHalfWide(uint16_t* d, const uint16_t* s, int n, uint16_t mask) { CopyHalfBody(d, s, n, mask); }
void CopyHalfPlain(uint16_t* d, const uint16_t* s, int n, uint16_t mask) { CopyHalfBody(d, s, n, mask); }

#if VT2_WIDE_INTRINSICS
// The 256-bit loops of the copies below, written out: the sprites, labels
// and strings of a frame are mostly a few dozen pixels wide, and a loop the
// compiler vectorises finishes each row a pixel at a time. Here the rest of
// a row past its whole vectors goes as one vector of pixel pairs, through
// masked loads and stores that touch none of the pairs past the row's end,
// and an odd last pixel on its own (written out too: a loop of one pixel
// would be vectorised with its checks of overlap).
namespace {

constexpr int kLanePixels = 16;

// The first `pairs` (1 to 7) 32-bit lanes of a vector, each two pixels.
VT2_WIDE inline __m256i FirstPairs(int pairs)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(pairs), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
VT2_WIDE inline __m256i Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VT2_WIDE inline void Store(uint16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
VT2_WIDE inline __m256i LoadPairs(const uint16_t* p, __m256i lanes)
{
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}
VT2_WIDE inline void StorePairs(uint16_t* p, __m256i lanes, __m256i v)
{
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
}

VT2_WIDE inline __m256i Keyed(__m256i under, __m256i v, __m256i key)
{
    return _mm256_blendv_epi8(v, under, _mm256_cmpeq_epi16(v, key));
}

VT2_WIDE inline __m256i Kept(__m256i under, __m256i value, __m256i keep, __m256i shadow, __m256i mask)
{
    const __m256i half = _mm256_and_si256(_mm256_srli_epi16(under, 1), mask);
    return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(under, keep), value), _mm256_and_si256(half, shadow));
}

VT2_WIDE inline __m256i UnderMask(__m256i under, __m256i v, __m256i m)
{
    return _mm256_or_si256(_mm256_andnot_si256(m, under), v);
}

VT2_WIDE inline void CopyKeyedRow(uint16_t* d, const uint16_t* s, int n, uint16_t key)
{
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + kLanePixels <= n; i += kLanePixels)
        Store(d + i, Keyed(Load(d + i), Load(s + i), k));
    if (const int pairs = (n - i) / 2; pairs > 0) {
        const __m256i lanes = FirstPairs(pairs);
        StorePairs(d + i, lanes, Keyed(LoadPairs(d + i, lanes), LoadPairs(s + i, lanes), k));
        i += 2 * pairs;
    }
    if (i < n)
        d[i] = s[i] != key ? s[i] : d[i];
}

}  // namespace

VT2_WIDE void CopyKeyedWide(uint16_t* d, const uint16_t* s, int n, uint16_t key) { CopyKeyedRow(d, s, n, key); }

// A search stops at its first hit, which a loop the compiler vectorises
// cannot: here each vector's comparison is one mask of two bits a pixel.
VT2_WIDE int FindWide(const uint16_t* s, int from, int n, uint16_t key, bool equal)
{
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    const uint32_t flip = equal ? 0 : ~uint32_t{0};
    int i = from;
    for (; i + kLanePixels <= n; i += kLanePixels) {
        const uint32_t hits =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load(s + i), k))) ^ flip;
        if (hits != 0)
            return i + __builtin_ctz(hits) / 2;
    }
    return FindBody(s, i, n, key, equal);
}
#else
int FindWide(const uint16_t* s, int from, int n, uint16_t key, bool equal) { return FindBody(s, from, n, key, equal); }
void CopyKeyedWide(uint16_t* d, const uint16_t* s, int n, uint16_t key) { CopyKeyedBody(d, s, n, key); }
#endif
void CopyKeyedPlain(uint16_t* d, const uint16_t* s, int n, uint16_t key) { CopyKeyedBody(d, s, n, key); }

VT2_WIDE void CopyKeyedRowsWide(unsigned char* d, int dPitch, const unsigned char* s, int sPitch, int n, int rows,
                                uint16_t key)
{
#if VT2_WIDE_INTRINSICS
    for (int r = 0; r < rows; ++r)
        CopyKeyedRow(reinterpret_cast<uint16_t*>(d + static_cast<ptrdiff_t>(r) * dPitch),
                     reinterpret_cast<const uint16_t*>(s + static_cast<ptrdiff_t>(r) * sPitch), n, key);
#else
    CopyKeyedRowsBody(d, dPitch, s, sPitch, n, rows, key);
#endif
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
#if VT2_WIDE_INTRINSICS
    const __m256i m = _mm256_set1_epi16(static_cast<short>(mask));
    int i = 0;
    for (; i + kLanePixels <= n; i += kLanePixels)
        Store(d + i, Kept(Load(d + i), Load(value + i), Load(keep + i), Load(shadow + i), m));
    if (const int pairs = (n - i) / 2; pairs > 0) {
        const __m256i lanes = FirstPairs(pairs);
        StorePairs(d + i, lanes,
                   Kept(LoadPairs(d + i, lanes), LoadPairs(value + i, lanes), LoadPairs(keep + i, lanes),
                        LoadPairs(shadow + i, lanes), m));
        i += 2 * pairs;
    }
    if (i < n)
        d[i] = static_cast<uint16_t>((d[i] & keep[i]) | value[i] | (((d[i] >> 1) & mask) & shadow[i]));
#else
    CopyKeptBody(d, value, keep, shadow, n, mask);
#endif
}
void CopyKeptPlain(uint16_t* d, const uint16_t* value, const uint16_t* keep, const uint16_t* shadow, int n,
                   uint16_t mask)
{
    CopyKeptBody(d, value, keep, shadow, n, mask);
}

VT2_WIDE void CopyUnderMaskWide(uint16_t* d, const uint16_t* v, const uint16_t* m, int n)
{
#if VT2_WIDE_INTRINSICS
    int i = 0;
    for (; i + kLanePixels <= n; i += kLanePixels)
        Store(d + i, UnderMask(Load(d + i), Load(v + i), Load(m + i)));
    if (const int pairs = (n - i) / 2; pairs > 0) {
        const __m256i lanes = FirstPairs(pairs);
        StorePairs(d + i, lanes, UnderMask(LoadPairs(d + i, lanes), LoadPairs(v + i, lanes), LoadPairs(m + i, lanes)));
        i += 2 * pairs;
    }
    if (i < n)
        d[i] = static_cast<uint16_t>((d[i] & ~m[i]) | v[i]);
#else
    CopyUnderMaskBody(d, v, m, n);
#endif
}
void CopyUnderMaskPlain(uint16_t* d, const uint16_t* v, const uint16_t* m, int n) { CopyUnderMaskBody(d, v, m, n); }

#if VT2_WIDE_INTRINSICS
namespace {

constexpr int kLine = 64;

// n bytes (under a cache line) from s to d, in one move of each power of two
// in n: a row's ends take a few moves instead of a loop of words and bytes.
template <int kBytes>
VT2_WIDE inline void MoveBytes(unsigned char*& d, const unsigned char*& s)
{
    unsigned char v[kBytes];
    std::memcpy(v, s, kBytes);
    std::memcpy(d, v, kBytes);
    d += kBytes;
    s += kBytes;
}
VT2_WIDE inline void CopyUnderALine(unsigned char* d, const unsigned char* s, int n)
{
    if (n & 32)
        MoveBytes<32>(d, s);
    if (n & 16)
        MoveBytes<16>(d, s);
    if (n & 8)
        MoveBytes<8>(d, s);
    if (n & 4)
        MoveBytes<4>(d, s);
    if (n & 2)
        MoveBytes<2>(d, s);
    if (n & 1)
        *d = *s;
}

// The cache line at d (aligned), from s as it lies.
VT2_WIDE inline void StreamLine(unsigned char* d, const unsigned char* s)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d), low);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32), high);
}

// n bytes from s to d: the whole cache lines of d with streaming stores,
// the bytes before and after them the plain way (a line streamed in part
// would go to memory in pieces). The source is read as it lies.
VT2_WIDE inline void StreamBytes(unsigned char* d, const unsigned char* s, int n)
{
    int i = static_cast<int>((kLine - (reinterpret_cast<uintptr_t>(d) & (kLine - 1))) & (kLine - 1));
    if (i >= n) {
        CopyUnderALine(d, s, n);
        return;
    }
    CopyUnderALine(d, s, i);
    // Two lines a step: the loop's own count and test are paid half as often.
    for (; i + 2 * kLine <= n; i += 2 * kLine) {
        StreamLine(d + i, s + i);
        StreamLine(d + i + kLine, s + i + kLine);
    }
    if (i + kLine <= n) {
        StreamLine(d + i, s + i);
        i += kLine;
    }
    CopyUnderALine(d + i, s + i, n - i);
}

}  // namespace

VT2_WIDE void CopyJoinedWide(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest)
{
    StreamBytes(d, a, first);
    if (rest > 0)
        StreamBytes(d + first, b, rest);
}
#else
void CopyJoinedWide(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest)
{
    CopyJoinedPlain(d, a, first, b, rest);
}
#endif
void CopyJoinedPlain(unsigned char* d, const unsigned char* a, int first, const unsigned char* b, int rest)
{
    std::memcpy(d, a, static_cast<size_t>(first));
    if (rest > 0)
        std::memcpy(d + first, b, static_cast<size_t>(rest));
}

}  // namespace detail

void EndStreamedRows()
{
#if VT2_WIDE_INTRINSICS
    _mm_sfence();
#endif
}

}  // namespace pixelrows
