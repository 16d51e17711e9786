// Run-length sprites: an 8-bit picture whose frames lie side by side is
// turned into per-frame codes, and every draw decodes the current frame
// straight into a 16-bit destination in one of four ways (normal, alpha,
// multiply, opacity).
//
// Code byte: the two high bits give the kind, the six low bits a count n:
//   00+n  n transparent pixels      01+n  n shadow pixels
//   10+n  n pixels of the next byte 11+n  n literal bytes follow
// Codes never span the end of a row; the decoder counts pixels.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "graphics/ImageBase.h"
#include "graphics/Palette.h"

namespace {

struct BlendTables {
    unsigned char alpha[32 * 32];
    unsigned char mul[32 * 32];
};

// The tables hold their values from the start, so a sprite drawn before
// InitAlpha runs is already right.
constexpr BlendTables MakeTables()
{
    BlendTables t{};
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) {
            t.alpha[a * 32 + b] = static_cast<unsigned char>(a + (32 - a) * b / 32);
            t.mul[a * 32 + b] = static_cast<unsigned char>(a * b / 32);
        }
    return t;
}
constexpr BlendTables kTables = MakeTables();

}  // namespace

unsigned char CImageBase::_Alphatab[32 * 32];
unsigned char CImageBase::_Multiplytab[32 * 32];
unsigned char CImageBase::_Transtab[32 * 32];

namespace {
struct TablesAtStart {
    TablesAtStart()
    {
        std::memcpy(CImageBase::_Alphatab, kTables.alpha, sizeof kTables.alpha);
        std::memcpy(CImageBase::_Multiplytab, kTables.mul, sizeof kTables.mul);
        std::memcpy(CImageBase::_Transtab, kTables.mul, sizeof kTables.mul);
    }
} gTablesAtStart;
}  // namespace

void CImageBase::InitAlpha()
{
    const float k = 1.0f / 32.0f;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) {
            _Alphatab[a * 32 + b] = static_cast<unsigned char>(static_cast<float>(32 - a) * k * b + a);
            unsigned char m = static_cast<unsigned char>(static_cast<float>(a) * k * b);
            _Multiplytab[b * 32 + a] = m;
            _Transtab[b * 32 + a] = m;
        }
}

// ---- Encoding --------------------------------------------------------------

short CImageBase::CheckNotEqual(const unsigned char* p, short x, short y, short pitchBytes, short frameX,
                                short fw)
{
    const unsigned char* row = p + static_cast<ptrdiff_t>(y) * pitchBytes + frameX;
    short k = 0;
    while (x + k + 1 < fw && row[x + k] != row[x + k + 1] && row[x + k] > 1 && k < 62)
        ++k;
    return k;
}

short CImageBase::CheckEqual(const unsigned char* p, short x, short y, short pitchBytes, short frameX, short fw)
{
    const unsigned char* row = p + static_cast<ptrdiff_t>(y) * pitchBytes + frameX;
    short r = 0;
    while (x + r + 1 < fw && row[x + r + 1] == row[x] && r < 62)
        ++r;
    return r;
}

namespace {

struct FrameSize {
    int codes = 0;
    int bytes = 0;
};

// One frame's codes; with out null only counts the codes and their bytes.
FrameSize EncodeFrame(const unsigned char* p, int pitchBytes, int frameX, int fw, int h, unsigned char* out)
{
    int n = 0;
    int codes = 0;
    auto emit = [&](unsigned char b) {
        if (out)
            out[n] = b;
        ++n;
    };
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = p + static_cast<ptrdiff_t>(y) * pitchBytes + frameX;
        int x = 0;
        while (x < fw) {
            int L = CImageBase::CheckNotEqual(p, static_cast<short>(x), static_cast<short>(y),
                                              static_cast<short>(pitchBytes), static_cast<short>(frameX),
                                              static_cast<short>(fw));
            ++codes;
            if (L > 0) {
                emit(static_cast<unsigned char>(0xC0 + L));
                for (int i = 0; i < L; ++i)
                    emit(row[x + i]);
                x += L;
                continue;
            }
            int run = CImageBase::CheckEqual(p, static_cast<short>(x), static_cast<short>(y),
                                             static_cast<short>(pitchBytes), static_cast<short>(frameX),
                                             static_cast<short>(fw)) +
                      1;
            unsigned char v = row[x];
            if (v == 0) {
                emit(static_cast<unsigned char>(run));
            } else if (v == 1) {
                emit(static_cast<unsigned char>(0x40 + run));
            } else {
                emit(static_cast<unsigned char>(0x80 + run));
                emit(v);
            }
            x += run;
        }
    }
    return FrameSize{codes, n};
}

}  // namespace

int CImageBase::Encode(int frames)
{
    if (bytesPerPixel != 1 || bitsPerPixel != 8 || rle || frames < 1 || frames > width || height > 32767 ||
        width > 32767)
        return 0;
    unsigned char* p = Lock();
    if (!p)
        return 0;
    auto* h = new RLEHeader;
    h->frameCount = static_cast<int16_t>(frames);
    h->frameWidth = static_cast<int16_t>(width / frames);
    h->height = static_cast<int16_t>(height);
    h->frames = new RLEFrame*[frames];
    for (int f = 0; f < frames; ++f) {
        auto* fr = new RLEFrame;
        int frameX = f * h->frameWidth;
        const FrameSize size = EncodeFrame(p, pitch, frameX, h->frameWidth, height, nullptr);
        fr->codes = new unsigned char[size.bytes > 0 ? size.bytes : 1];
        const FrameSize written = EncodeFrame(p, pitch, frameX, h->frameWidth, height, fr->codes);
        fr->codeCount = written.codes;
        fr->codeBytes = written.bytes;
        h->frames[f] = fr;
    }
    Unlock();
    rle = h;
    RemoveBuffer();
    inMemory = false;
    encoded = 1;
    ReleaseSurface();
    return 1;
}

void CImageBase::FreeRLE()
{
    if (!rle)
        return;
    for (int f = 0; f < rle->frameCount; ++f) {
        if (rle->frames[f]) {
            delete[] rle->frames[f]->codes;
            delete rle->frames[f];
        }
    }
    delete[] rle->frames;
    delete rle;
    rle = nullptr;
}

// ---- Decoding --------------------------------------------------------------

namespace {

// 5-bit channels of a pixel: blue, green (upper five bits in RGB565), red.
struct Channels {
    int b, g, r;
};

template <bool is565>
inline Channels Split(uint16_t d)
{
    if (is565)
        return {d & 31, (d >> 6) & 31, (d >> 11) & 31};
    return {d & 31, (d >> 5) & 31, (d >> 10) & 31};
}

// Alpha and multiply write the lowest green bit of RGB565 as 0; RGB555 keeps
// its top bit.
template <bool is565>
inline uint16_t Join(Channels c, uint16_t old)
{
    if (is565)
        return static_cast<uint16_t>((c.r << 11) | (c.g << 6) | c.b);
    return static_cast<uint16_t>((old & 0x8000) | (c.r << 10) | (c.g << 5) | c.b);
}

struct OpNormal {
    const uint32_t* table;
    uint16_t shadowMask;
    static constexpr bool kSkipsTransparent = true;
    void Transparent(uint16_t&) const {}
    void Shadow(uint16_t& d) const { d = static_cast<uint16_t>((d >> 1) & shadowMask); }
    void Value(uint16_t& d, unsigned v) const { d = static_cast<uint16_t>(table[v]); }
    void Run(uint16_t* d, int n, unsigned v) const
    {
        const uint16_t c = static_cast<uint16_t>(table[v]);
        for (int i = 0; i < n; ++i)
            d[i] = c;
    }
};

template <bool is565>
struct OpAlpha {
    static constexpr bool kSkipsTransparent = true;
    void Transparent(uint16_t&) const {}
    void Shadow(uint16_t& d) const
    {
        if (is565)
            d = static_cast<uint16_t>(d & ~0x20);
    }
    void Value(uint16_t& d, unsigned v) const
    {
        Channels c = Split<is565>(d);
        unsigned k = v >> 3;
        c.b = CImageBase::_Alphatab[c.b * 32 + k];
        c.g = CImageBase::_Alphatab[c.g * 32 + k];
        c.r = CImageBase::_Alphatab[c.r * 32 + k];
        d = Join<is565>(c, d);
    }
    void Run(uint16_t* d, int n, unsigned v) const
    {
        for (int i = 0; i < n; ++i)
            Value(d[i], v);
    }
};

template <bool is565>
struct OpMultiply {
    static constexpr bool kSkipsTransparent = false;
    void Transparent(uint16_t& d) const
    {
        // Every channel times _Multiplytab[q][0], which is 0.
        d = Join<is565>(Channels{0, 0, 0}, d);
    }
    void Shadow(uint16_t& d) const { Transparent(d); }
    void Value(uint16_t& d, unsigned v) const
    {
        if (v == 255)
            return;
        Channels c = Split<is565>(d);
        unsigned k = v >> 3;
        c.b = CImageBase::_Multiplytab[c.b * 32 + k];
        c.g = CImageBase::_Multiplytab[c.g * 32 + k];
        c.r = CImageBase::_Multiplytab[c.r * 32 + k];
        d = Join<is565>(c, d);
    }
    void Run(uint16_t* d, int n, unsigned v) const
    {
        for (int i = 0; i < n; ++i)
            Value(d[i], v);
    }
};

template <bool is565>
struct OpOpacity {
    OpOpacity(const uint32_t* t, uint16_t mask, int level) : table(t), shadowMask(mask), opacity(level)
    {
        // The move of a channel toward its target by the distance t - d,
        // looked up once per draw: +_Transtab[t - d][L] upward,
        // -_Transtab[d - t][L] downward.
        for (int k = -31; k <= 31; ++k) {
            move[k + 31] = static_cast<int8_t>(k > 0 ? CImageBase::_Transtab[k * 32 + level]
                                                     : -CImageBase::_Transtab[-k * 32 + level]);
            const int product = (k < 0 ? -k : k) * level / 32;
            if (move[k + 31] != (k < 0 ? -product : product))
                plainProduct = false;
        }
    }
    const uint32_t* table;
    uint16_t shadowMask;
    int opacity;
    // The table holds sign(k) * floor(|k| * L / 32), as InitAlpha makes it:
    // spans are then blended eight pixels at a time by arithmetic.
    bool plainProduct = true;
    int8_t move[63];
    static constexpr bool kSkipsTransparent = true;
    int Step(int d, int t, int) const { return d + move[t - d + 31]; }
    static constexpr int level = 0;
    void Blend(uint16_t& d, uint16_t target) const
    {
        Channels c = Split<is565>(d);
        Channels t = Split<is565>(target);
        c.b = Step(c.b, t.b, level);
        c.g = Step(c.g, t.g, level);
        c.r = Step(c.r, t.r, level);
        // The opacity form leaves RGB565's lowest green bit and RGB555's top
        // bit as they were.
        if (is565)
            d = static_cast<uint16_t>((c.r << 11) | (c.g << 6) | (d & 0x20) | c.b);
        else
            d = static_cast<uint16_t>((d & 0x8000) | (c.r << 10) | (c.g << 5) | c.b);
    }
    void Transparent(uint16_t&) const {}
    void Shadow(uint16_t& d) const { Blend(d, static_cast<uint16_t>((d >> 1) & shadowMask)); }
    void Value(uint16_t& d, unsigned v) const { Blend(d, static_cast<uint16_t>(table[v])); }
    void Run(uint16_t* d, int n, unsigned v) const
    {
        const uint16_t t = static_cast<uint16_t>(table[v]);
        for (int i = 0; i < n; ++i)
            Blend(d[i], t);
    }
};

struct DecodeWindow {
    int colLo, colHi;  // source columns that may be written
    int rowLo, rowHi;  // destination rows (from the draw position) that may be written
};

// Full size: one row after the other. Rows above the window are only read
// past; a row wholly inside the window needs no clipping per run.
template <class Op, bool kClipped>
const unsigned char* DecodeRow(const unsigned char* c, const unsigned char* end, int fw, uint16_t* d, int colLo,
                               int colHi, bool draw, const Op& op)
{
    int sx = 0;
    while (sx < fw && c < end) {
        const unsigned code = *c++;
        const unsigned kind = code >> 6;
        const int n = static_cast<int>(code & 63);
        const int lo = kClipped ? (sx > colLo ? sx : colLo) : sx;
        const int hi = kClipped ? (sx + n < colHi ? sx + n : colHi) : sx + n;
        if (kind == 2) {
            if (c >= end)
                return end;
            const unsigned v = *c++;
            if (draw && lo < hi)
                op.Run(d + lo, hi - lo, v);
        } else if (kind == 3) {
            if (end - c < n)
                return end;
            if (draw)
                for (int px = lo; px < hi; ++px)
                    op.Value(d[px], c[px - sx]);
            c += n;
        } else if (kind == 1) {
            if (draw)
                for (int px = lo; px < hi; ++px)
                    op.Shadow(d[px]);
        } else if (!Op::kSkipsTransparent && draw) {
            for (int px = lo; px < hi; ++px)
                op.Transparent(d[px]);
        }
        sx += n;
    }
    return c;
}

// The opacity blend of n pixels toward their targets when the move table is
// the plain product (OpOpacity::plainProduct): per channel
// d + sign(t - d) * floor(|t - d| * L / 32), the same values Blend looks up.
template <bool is565>
void BlendSpan(uint16_t* d, const uint16_t* t, int n, int level)
{
    typedef int16_t V __attribute__((vector_size(16)));
    typedef uint16_t U __attribute__((vector_size(16)));
    constexpr int gShift = is565 ? 6 : 5;
    constexpr int rShift = is565 ? 11 : 10;
    constexpr uint16_t keepMask = is565 ? 0x0020 : 0x8000;
    const V lv = V{} + static_cast<int16_t>(level);
    // Channels are 0..31, so k * L fits in 16 bits; the sign trick gives
    // sign(k) * floor(|k| * L / 32) without branches.
    auto channel = [&](U du, U tu) {
        const V dc = (V)du;
        const V k = (V)tu - dc;
        const V sign = k >> 15;
        const V a = (k ^ sign) - sign;
        const V m = (a * lv) >> 5;
        return (U)(dc + ((m ^ sign) - sign));
    };
    auto blend8 = [&](U du, U tu) {
        const U b = channel(du & 31, tu & 31);
        const U g = channel((du >> gShift) & 31, (tu >> gShift) & 31);
        const U r = channel((du >> rShift) & 31, (tu >> rShift) & 31);
        return (du & keepMask) | (r << rShift) | (g << gShift) | b;
    };
    if (n < 8) {
        U du{}, tu{};
        for (int i = 0; i < n; ++i) {
            du[i] = d[i];
            tu[i] = t[i];
        }
        const U out = blend8(du, tu);
        for (int i = 0; i < n; ++i)
            d[i] = out[i];
        return;
    }
    // The last eight from the pixels as they were: a group that overlaps
    // the one before it is written again with the same values.
    U lastD, lastT;
    std::memcpy(&lastD, d + n - 8, sizeof lastD);
    std::memcpy(&lastT, t + n - 8, sizeof lastT);
    for (int i = 0; i + 8 <= n; i += 8) {
        U du, tu;
        std::memcpy(&du, d + i, sizeof du);
        std::memcpy(&tu, t + i, sizeof tu);
        const U out = blend8(du, tu);
        std::memcpy(d + i, &out, sizeof out);
    }
    if (n % 8) {
        const U out = blend8(lastD, lastT);
        std::memcpy(d + n - 8, &out, sizeof out);
    }
}

// The widest frame the buffered opacity row takes; wider frames use DecodeRow.
constexpr int kSpanPixels = 1024;

// One row of an opacity draw at full size: the targets of the pixels of each
// stretch between transparent runs are gathered first (a shadow pixel's
// target is its own pixel halved, read before anything in the stretch is
// written), then the stretch is blended at once.
template <bool is565, bool kClipped>
const unsigned char* DecodeRowOpacity(const unsigned char* c, const unsigned char* end, int fw, uint16_t* d,
                                      int colLo, int colHi, bool draw, const OpOpacity<is565>& op)
{
    // Runs fill whole groups of eight: the slack takes what passes the end.
    uint16_t target[kSpanPixels + 64];
    int spanLo = -1, spanHi = -1;
    auto flush = [&] {
        if (spanLo >= 0)
            BlendSpan<is565>(d + spanLo, target + spanLo, spanHi - spanLo, op.opacity);
        spanLo = -1;
    };
    int sx = 0;
    while (sx < fw && c < end) {
        const unsigned code = *c++;
        const unsigned kind = code >> 6;
        const int n = static_cast<int>(code & 63);
        const int lo = kClipped ? (sx > colLo ? sx : colLo) : sx;
        const int hi = kClipped ? (sx + n < colHi ? sx + n : colHi) : sx + n;
        if (kind == 0) {
            flush();
        } else if (kind == 2) {
            if (c >= end)
                return end;
            const unsigned v = *c++;
            if (draw && lo < hi) {
                typedef uint16_t U __attribute__((vector_size(16)));
                const U t = U{} + static_cast<uint16_t>(op.table[v]);
                for (int px = lo; px < hi; px += 8)
                    std::memcpy(target + px, &t, sizeof t);
            }
        } else if (kind == 3) {
            if (end - c < n)
                return end;
            if (draw)
                for (int px = lo; px < hi; ++px)
                    target[px] = static_cast<uint16_t>(op.table[c[px - sx]]);
            c += n;
        } else if (draw) {
            for (int px = lo; px < hi; ++px)
                target[px] = static_cast<uint16_t>((d[px] >> 1) & op.shadowMask);
        }
        if (kind != 0 && draw && lo < hi) {
            if (spanLo < 0)
                spanLo = lo;
            spanHi = hi;
        }
        sx += n;
    }
    if (draw)
        flush();
    return c;
}

template <bool is565>
void DecodeFullSizeOpacity(const RLEFrame* frame, int fw, uint16_t* buf, ptrdiff_t start, int pitchPx,
                           const DecodeWindow& win, const OpOpacity<is565>& op)
{
    const unsigned char* c = frame->codes;
    const unsigned char* const end = c + frame->codeBytes;
    const bool wholeRows = win.colLo <= 0 && win.colHi >= fw;
    ptrdiff_t line = start;
    for (int row = 0; row < win.rowHi && c < end; ++row, line += pitchPx) {
        const bool draw = row >= win.rowLo;
        if (wholeRows)
            c = DecodeRowOpacity<is565, false>(c, end, fw, draw ? buf + line : buf, win.colLo, win.colHi, draw, op);
        else
            c = DecodeRowOpacity<is565, true>(c, end, fw, draw ? buf + line : buf, win.colLo, win.colHi, draw, op);
    }
}

template <class Op>
void DecodeFullSize(const RLEFrame* frame, int fw, uint16_t* buf, ptrdiff_t start, int pitchPx,
                    const DecodeWindow& win, const Op& op)
{
    const unsigned char* c = frame->codes;
    const unsigned char* const end = c + frame->codeBytes;
    const bool wholeRows = win.colLo <= 0 && win.colHi >= fw;
    ptrdiff_t line = start;
    for (int row = 0; row < win.rowHi && c < end; ++row, line += pitchPx) {
        const bool draw = row >= win.rowLo;
        if (wholeRows)
            c = DecodeRow<Op, false>(c, end, fw, draw ? buf + line : buf, win.colLo, win.colHi, draw, op);
        else
            c = DecodeRow<Op, true>(c, end, fw, draw ? buf + line : buf, win.colLo, win.colHi, draw, op);
    }
}

template <class Op>
void Decode(const RLEFrame* frame, int fw, int s, uint16_t* buf, ptrdiff_t start, int pitchPx, const DecodeWindow& win,
            const Op& op)
{
    if constexpr (std::is_same_v<Op, OpOpacity<true>> || std::is_same_v<Op, OpOpacity<false>>) {
        if (s == 0 && op.plainProduct && fw <= kSpanPixels)
            return DecodeFullSizeOpacity(frame, fw, buf, start, pitchPx, win, op);
    }
    if (s == 0)
        return DecodeFullSize(frame, fw, buf, start, pitchPx, win, op);
    const unsigned char* c = frame->codes;
    const unsigned char* end = c + frame->codeBytes;
    const int mask = (1 << s) - 1;
    int sx = 0, cphase = 0, rphase = 0, row = 0;
    bool rowOn = row >= win.rowLo && row < win.rowHi;
    // Pixel offsets are kept as numbers from the buffer's start, so that a
    // draw position left of or above the picture never forms an address
    // outside it; only offsets inside the window are used.
    ptrdiff_t line = start;
    while (c < end) {
        unsigned code = *c++;
        unsigned kind = code >> 6;
        int n = static_cast<int>(code & 63);
        unsigned value = 0;
        const unsigned char* lit = nullptr;
        if (kind == 2) {
            if (c >= end)
                break;
            value = *c++;
        } else if (kind == 3) {
            if (end - c < n)
                break;
            lit = c;
            c += n;
        }
        if (s == 0) {
            if (rowOn && !(kind == 0 && Op::kSkipsTransparent)) {
                int lo = sx > win.colLo ? sx : win.colLo;
                int hi = sx + n < win.colHi ? sx + n : win.colHi;
                if (lo < hi) {
                    uint16_t* d = buf + line;
                    switch (kind) {
                    case 0:
                        for (int px = lo; px < hi; ++px)
                            op.Transparent(d[px]);
                        break;
                    case 1:
                        for (int px = lo; px < hi; ++px)
                            op.Shadow(d[px]);
                        break;
                    case 2:
                        op.Run(d + lo, hi - lo, value);
                        break;
                    default:
                        for (int px = lo; px < hi; ++px)
                            op.Value(d[px], lit[px - sx]);
                        break;
                    }
                }
            }
            sx += n;
        } else {
            for (int i = 0; i < n; ++i) {
                if (rowOn && rphase == 0 && cphase == 0 && sx >= win.colLo && sx < win.colHi) {
                    uint16_t& d = buf[line + (sx >> s)];
                    switch (kind) {
                    case 0: op.Transparent(d); break;
                    case 1: op.Shadow(d); break;
                    case 2: op.Value(d, value); break;
                    default: op.Value(d, lit[i]); break;
                    }
                }
                ++sx;
                cphase = (cphase + 1) & mask;
            }
        }
        if (sx >= fw) {
            sx -= fw;
            rphase = (rphase + 1) & mask;
            if (rphase == 0) {
                ++row;
                if (row >= win.rowHi)
                    return;
                rowOn = row >= win.rowLo;
                line += pitchPx;
            }
        }
    }
}

}  // namespace

void CImageBase::DrawRLE(CImage* dest, int x, int y, CRect src)
{
    if (!rle || !dest || dest->bytesPerPixel != 2 || rle->currentFrame < 0 || rle->currentFrame >= rle->frameCount)
        return;
    int s = scale < 0 ? 0 : (scale > 5 ? 5 : scale);
    const RLEFrame* frame = rle->frames[rle->currentFrame];
    int fw = rle->frameWidth;
    if (!frame)
        return;
    int pitchPx = dest->pitch / 2;

    // What may be written: the clipped source rectangle, cut once more to the
    // destination picture.
    DecodeWindow win;
    win.colLo = src.left < 0 ? 0 : src.left;
    win.colHi = src.right > fw ? fw : src.right;
    if (x < 0 && win.colLo < ((-x) << s))
        win.colLo = (-x) << s;
    if (win.colHi > (dest->width - x) << s)
        win.colHi = (dest->width - x) << s;
    win.rowLo = src.top >> s;
    win.rowHi = src.bottom >> s;
    if (win.rowLo < -y)
        win.rowLo = -y;
    if (win.rowHi > dest->height - y)
        win.rowHi = dest->height - y;
    if (win.colLo >= win.colHi || win.rowLo >= win.rowHi)
        return;
    // Columns of the window are the source's, rows the destination's.
    unsigned char* bytes =
        dest->Lock(CRect(x + (win.colLo >> s), y + win.rowLo, x + ((win.colHi - 1) >> s) + 1, y + win.rowHi));
    if (!bytes)
        return dest->Unlock();
    // The first written pixel is inside; the decoder only adds columns and
    // rows from here that the window allows.
    uint16_t* buf = reinterpret_cast<uint16_t*>(bytes);
    ptrdiff_t start = static_cast<ptrdiff_t>(y) * pitchPx + x;

    const bool is565 = CVideo::_RGBFormat == RGB_565;
    const uint16_t shadowMask = is565 ? 0x7BEF : 0x3DEF;
    const uint32_t* table = LightTable();
    switch (type) {
    case IMAGE_ALPHA:
        if (is565)
            Decode(frame, fw, s, buf, start, pitchPx, win, OpAlpha<true>{});
        else
            Decode(frame, fw, s, buf, start, pitchPx, win, OpAlpha<false>{});
        break;
    case IMAGE_MULTIPLY:
        if (is565)
            Decode(frame, fw, s, buf, start, pitchPx, win, OpMultiply<true>{});
        else
            Decode(frame, fw, s, buf, start, pitchPx, win, OpMultiply<false>{});
        break;
    case IMAGE_OPACITY: {
        const int level = opacity < 0 ? 0 : (opacity > 31 ? 31 : opacity);
        if (table && is565)
            Decode(frame, fw, s, buf, start, pitchPx, win, OpOpacity<true>{table, shadowMask, level});
        else if (table)
            Decode(frame, fw, s, buf, start, pitchPx, win, OpOpacity<false>{table, shadowMask, level});
        break;
    }
    default:
        if (table)
            Decode(frame, fw, s, buf, start, pitchPx, win, OpNormal{table, shadowMask});
        break;
    }
    dest->Unlock();
}
