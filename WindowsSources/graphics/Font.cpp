#include "graphics/Font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageBase.h"
#include "graphics/PixelRows.h"
#include "graphics/Sprite.h"

HX_FILE_LOGGER(fontLog);

CFontDB* gpFontDB = nullptr;

CFont* CFontDB::Get(const char* key)
{
    if (!key || !*key)
        return nullptr;
    const size_t n = std::strlen(key);
    for (int i = 0; i < recentCount; ++i)
        if (recent[i].name.size() == n && std::memcmp(recent[i].name.data(), key, n) == 0)
            return recent[i].font;
    CFont* font = CTernary<CFont*>::Get(key);
    Recent* into = nullptr;
    if (recentCount < kRecent) {
        into = &recent[recentCount++];
    } else {
        into = &recent[recentNext];
        recentNext = (recentNext + 1) % kRecent;
    }
    into->name.assign(key, n);
    into->font = font;
    return font;
}

void CFontDB::Add(const char* key, CFont* value)
{
    Forget();
    CTernary<CFont*>::Add(key, value);
}

void CFontDB::Unlock()
{
    Forget();
    CTernary<CFont*>::Unlock();
}

void CFontDB::Erase()
{
    Forget();
    CTernary<CFont*>::Erase();
}

void CFontDB::DeleteAll()
{
    Forget();
    CTernary<CFont*>::DeleteAll();
}
int fontsize = 0;

CFont SmallFont;
CFont BoldFont;
CFont LargeFont;
CFont TinyFont;
CFont Font20;
CFont Font18;
CFont ExtraTinyFont;

// ---- Glyphs ----------------------------------------------------------------

void CCharRLE::Init(int sheetPitch, int cw, int ch, const unsigned char* cell)
{
    delete[] bytes;
    bytes = nullptr;
    count = 0;
    width = 1;
    spansCount = -1;
    if (!cell || cw <= 0 || ch <= 0)
        return;
    int w = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (cell[static_cast<ptrdiff_t>(y) * sheetPitch + x] != 255 && x + 1 > w)
                w = x + 1;
    if (w == 0)
        return;  // an empty cell: width 1, nothing to draw
    width = static_cast<int16_t>(w);
    std::vector<unsigned char> out;
    int shade = -1, len = 0;
    auto flush = [&]() {
        if (len > 0)
            out.push_back(static_cast<unsigned char>((shade << 4) | (len - 1)));
    };
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < w; ++x) {
            int v = cell[static_cast<ptrdiff_t>(y) * sheetPitch + x];
            int asRead = v == 255 ? 0 : v;
            int s = (v == 255 || v == 0) ? 0 : (v & 15);
            if (len == 0) {
                shade = s;
                len = 1;
            } else if (asRead == shade) {
                if (len == 16) {
                    flush();
                    len = 1;
                } else {
                    ++len;
                }
            } else {
                flush();
                shade = s;
                len = 1;
            }
        }
    }
    // The last run is written too, so a glyph's last pixels are drawn.
    flush();
    count = static_cast<uint16_t>(out.size());
    bytes = new unsigned char[out.size() ? out.size() : 1];
    std::memcpy(bytes, out.data(), out.size());
    fontsize += static_cast<int>(out.size()) + 8;
}

const std::vector<CCharRLE::InkSpan>& CCharRLE::InkSpans(int cellHeight)
{
    if (spansBytes == bytes && spansCount == count && spansWidth == width && spansHeight == cellHeight)
        return spans;
    spans.clear();
    spansBytes = bytes;
    spansCount = count;
    spansWidth = width;
    spansHeight = cellHeight;
    // The runs are walked as the printer walked them pixel by pixel: the
    // pen wraps to the next row at the glyph's width, and runs past the
    // cell's last pixel are cut there.
    const int w = width, total = w * cellHeight;
    if (w <= 0 || cellHeight <= 0 || !bytes)
        return spans;
    int i = 0, column = 0, row = 0;
    for (int b = 0; b < count && i < total; ++b) {
        const int shade = bytes[b] >> 4;
        int len = (bytes[b] & 15) + 1;
        if (len > total - i)
            len = total - i;
        i += len;
        if (shade == 0) {
            column += len;
            row += column / w;
            column %= w;
            continue;
        }
        while (len > 0) {
            const int n = std::min(len, w - column);
            if (!spans.empty() && spans.back().row == row && spans.back().column + spans.back().length == column)
                spans.back().length = static_cast<int16_t>(spans.back().length + n);
            else
                spans.push_back(InkSpan{static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(n)});
            len -= n;
            column += n;
            if (column == w) {
                column = 0;
                ++row;
            }
        }
    }
    return spans;
}

// ---- Text codes ------------------------------------------------------------

namespace {

struct Token {
    enum Kind { Char, Colour, NewLine } kind;
    int length;
    unsigned char code;
    unsigned short colour;
};

bool IsOctalDigit(unsigned char c) { return c >= '0' && c <= '7'; }

Token NextToken(const unsigned char* p)
{
    unsigned char c = p[0];
    if (c == '%' || c == 0xA7) {
        if (c == 0xA7 && p[1] == 'Y')
            return {Token::Colour, 2, 0, CVideo::TrueToHigh(255, 189, 0)};
        if (c == 0xA7 && p[1] == 'W')
            return {Token::Colour, 2, 0, CVideo::TrueToHigh(255, 255, 255)};
        if (IsOctalDigit(p[1]) && IsOctalDigit(p[2]) && IsOctalDigit(p[3])) {
            int blue = (p[1] - '0') * 32, green = (p[2] - '0') * 32, red = (p[3] - '0') * 32;
            return {Token::Colour, 4, 0, CVideo::TrueToHigh(red, green, blue)};
        }
        return {Token::Char, 1, c, 0};
    }
    if (c == '\\') {
        if (p[1] == 'n')
            return {Token::NewLine, 2, 0, 0};
        if (p[1] == 0)
            return {Token::Char, 1, c, 0};
        return {Token::Char, 2, p[1], 0};
    }
    return {Token::Char, 1, c, 0};
}

// Walks a string as printing places it: colour codes change the colour, a
// line break takes the pen back to x one cell lower, a character without a
// glyph is passed over. Each glyph is handed to place(code, glyph, x, y,
// colour), which answers false to stop the walk; the pen then moves on by
// the glyph's width. Answers where the pen ends.
template <class Place>
static int PlaceGlyphs(CCharRLE* const* glyphs, int cellHeight, const char* text, int x, int y,
                       unsigned short colour, Place&& place)
{
    int penX = x, penY = y;
    unsigned short col = colour;
    for (auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        Token t = NextToken(p);
        p += t.length;
        if (t.kind == Token::Colour) {
            col = t.colour;
            continue;
        }
        if (t.kind == Token::NewLine) {
            penX = x;
            penY += cellHeight;
            continue;
        }
        CCharRLE* g = glyphs[t.code];
        if (!g)
            continue;
        if (!place(t.code, g, penX, penY, col))
            break;
        penX += g->width;
    }
    return penX;
}

// Glyphs change only through a font's Init, AddSprite, KillSprites and its
// end; each of them starts a new generation, and a kept picture of a string
// serves only the generation it was made in.
uint32_t gGlyphGeneration = 1;

// The finished picture of one string printed in one font, colour and
// shadow, with its pen at (0, 0): over the rectangle the glyphs and their
// shadows touch, each pixel's value and a mask of those they write (all
// ones or none, the value zero where the mask is), and the box the glyphs'
// cells fill. It is what printing glyph by glyph leaves wherever every
// glyph lies inside the clip and every shadow inside the picture.
struct TextPicture {
    std::vector<uint16_t> values, masks;
    CRect touched;       // the pixels written lie in it
    CRect written;       // the cells written, shadows included
    int right = 0;       // the glyphs' cells end before this column
    int bottom = 0;      // and this row
    int advance = 0;     // where the pen ends
    bool kept = false;   // no glyph of the string is a picture of its own
};

struct TextSlot {
    const CFont* font = nullptr;
    uint32_t generation = 0;
    unsigned short colour = 0;
    int shadow = 0;
    uint64_t used = 0;
    std::string text;
    TextPicture picture;

    bool Holds(const CFont* f, const char* t, size_t length, unsigned short c, int s) const
    {
        return font == f && generation == gGlyphGeneration && colour == c && shadow == s && text.size() == length &&
               text.compare(0, length, t, length) == 0;
    }
};

// The kept strings, in sets of four chosen by a hash of the key; a string
// new to its set takes the place of the one printed longest ago. A frame
// prints a few hundred strings again at every frame.
constexpr size_t kTextSets = 256, kTextWays = 4;

// The set's slot that holds the string (`found`), or the one to make its
// picture in.
TextSlot& SlotFor(const CFont* font, const char* text, unsigned short colour, int shadow, bool* found)
{
    static std::vector<TextSlot> slots(kTextSets * kTextWays);
    static uint64_t clock = 0;
    uint64_t h = 1469598103934665603ull ^ (reinterpret_cast<uintptr_t>(font) >> 4) ^ (uint64_t{colour} << 32) ^
                 (uint64_t(shadow != 0) << 48);
    const char* c = text;
    for (; *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    const size_t length = static_cast<size_t>(c - text);
    TextSlot* set = &slots[static_cast<size_t>(h ^ (h >> 29)) % kTextSets * kTextWays];
    TextSlot* oldest = set;
    for (size_t i = 0; i < kTextWays; ++i) {
        if (set[i].Holds(font, text, length, colour, shadow)) {
            set[i].used = ++clock;
            *found = true;
            return set[i];
        }
        if (set[i].used < oldest->used)
            oldest = &set[i];
    }
    oldest->font = font;
    oldest->generation = gGlyphGeneration;
    oldest->colour = colour;
    oldest->shadow = shadow;
    oldest->used = ++clock;
    oldest->text.assign(text, length);
    *found = false;
    return *oldest;
}

}  // namespace

// The glyphs of the string laid out as Print lays them out, as a value and a
// mask a pixel over the rectangle their ink and shadows touch.
static void MakeTextPicture(CFont& font, const char* text, unsigned short colour, TextPicture* out)
{
    *out = TextPicture();
    struct Placed {
        CCharRLE* glyph;
        int x, y;
        unsigned short colour;
    };
    std::vector<Placed> placed;
    bool kept = true;
    const int h = font.cellHeight;
    out->advance = PlaceGlyphs(font.glyphs, h, text, 0, 0, colour,
                               [&](int code, CCharRLE* g, int penX, int penY, unsigned short col) {
                                   if (font.sprites[code])
                                       return kept = false;
                                   placed.push_back(Placed{g, penX, penY, col});
                                   const CRect cell(penX, penY, penX + g->width + 1, penY + h + 1);
                                   out->written = out->written.IsEmpty()
                                                      ? cell
                                                      : CRect(std::min(out->written.left, cell.left),
                                                              std::min(out->written.top, cell.top),
                                                              std::max(out->written.right, cell.right),
                                                              std::max(out->written.bottom, cell.bottom));
                                   out->right = std::max(out->right, penX + g->width);
                                   out->bottom = std::max(out->bottom, penY + h);
                                   return true;
                               });
    if (!kept)
        return;
    const int w = out->right + 1, rows = out->bottom + 1;
    if (w > 4096 || rows > 4096)
        return;  // a string longer than any screen is printed glyph by glyph
    // The rectangle from the spans, then the spans written into it in the
    // order Print writes them (a later glyph's ink over an earlier one's
    // shadow and the reverse). Every new string (a date, a count) passes
    // here: the spans are a few dozen, the cells' pixels thousands.
    CRect& t = out->touched;
    t = CRect(w, rows, 0, 0);
    auto touch = [&t](int row, int column, int length) {
        t = CRect(std::min(t.left, column), std::min(t.top, row), std::max(t.right, column + length),
                  std::max(t.bottom, row + 1));
    };
    for (const Placed& g : placed)
        for (const CCharRLE::InkSpan& s : g.glyph->InkSpans(h)) {
            if (s.length <= 0)
                continue;
            touch(g.y + s.row, g.x + s.column, s.length);
            if (font.shadow)
                touch(g.y + s.row + 1, g.x + s.column + 1, s.length);
        }
    if (!t.IsEmpty()) {
        const int tw = t.right - t.left;
        out->values.assign(static_cast<size_t>(tw) * (t.bottom - t.top), 0);
        out->masks.assign(out->values.size(), 0);
        auto put = [&](int row, int column, int length, uint16_t value) {
            const size_t at = static_cast<size_t>(row - t.top) * tw + (column - t.left);
            std::fill_n(&out->values[at], length, value);
            std::fill_n(&out->masks[at], length, uint16_t{0xFFFF});
        };
        for (const Placed& g : placed)
            for (const CCharRLE::InkSpan& s : g.glyph->InkSpans(h)) {
                if (s.length <= 0)
                    continue;
                put(g.y + s.row, g.x + s.column, s.length, g.colour);
                if (font.shadow)
                    put(g.y + s.row + 1, g.x + s.column + 1, s.length, 0);
            }
    }
    out->kept = true;
}

// ---- Fonts -----------------------------------------------------------------

CFont::~CFont() { Free(); }

void CFont::Free()
{
    ++gGlyphGeneration;
    for (auto& g : glyphs) {
        delete g;
        g = nullptr;
    }
    KillSprites();
    delete[] fileName;
    fileName = nullptr;
}

int CFont::Init(const char* file, int height, const char* characters)
{
    CFile probe;
    if (!file || probe.Open(file) != 0)
        _AssertRelease("didnt find FONT : %s\n", file ? file : "(null)");
    probe.Close();
    CBitmap sheet(file);
    if (sheet.width <= 0 || sheet.bitsPerPixel != 8 || !sheet.pixels)
        _AssertRelease("FONT %s is not an 8-bit glyph sheet\n", file);
    if (height < 1 || height > sheet.height)
        _AssertRelease("FONT %s: cell height %d does not fit the sheet\n", file, height);
    Free();
    ++gGlyphGeneration;
    size_t n = std::strlen(file);
    fileName = new char[n + 1];
    std::memcpy(fileName, file, n + 1);
    if (gpFontDB)
        gpFontDB->Add(fileName, this);
    cellWidth = sheet.width;
    cellHeight = height;
    glyphs[32] = new CCharRLE;
    glyphs[32]->width = static_cast<int16_t>(cellWidth / 6);
    int cells = characters ? static_cast<int>(std::strlen(characters)) : 223;
    for (int i = 0; i < cells; ++i) {
        unsigned char code = characters ? static_cast<unsigned char>(characters[i]) : static_cast<unsigned char>(33 + i);
        auto* g = new CCharRLE;
        int top = i * cellHeight;
        // Cells past the sheet's end are empty glyphs.
        if (top + cellHeight <= sheet.height)
            g->Init(sheet.pitch, cellWidth, cellHeight, sheet.pixels + static_cast<ptrdiff_t>(top) * sheet.pitch);
        else
            g->Init(sheet.pitch, cellWidth, cellHeight, nullptr);
        delete glyphs[code];
        glyphs[code] = g;
    }
    return 1;
}

int CFont::AddSprite(const char* file, int code)
{
    ++gGlyphGeneration;
    code &= 255;
    delete sprites[code];
    auto* s = new CSprite(file);
    s->Individualize();
    sprites[code] = s;
    if (!glyphs[code])
        glyphs[code] = new CCharRLE;
    glyphs[code]->width = static_cast<int16_t>(s->GetWidth());
    return s->GetWidth();
}

void CFont::KillSprites()
{
    ++gGlyphGeneration;
    for (auto& s : sprites) {
        delete s;
        s = nullptr;
    }
}

int CFont::GetCharacterWidth(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code == ' ' ? SpaceWidth() : CharWidth(code);
}

int CFont::SpaceWidth() const { return glyphs[32] ? glyphs[32]->width : cellWidth; }

int CFont::CharWidth(unsigned char code) const { return glyphs[code] ? glyphs[code]->width : cellWidth; }

int CFont::Length(const char* text) const
{
    if (!text)
        return 0;
    int w = 0;
    auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        Token t = NextToken(p);
        p += t.length;
        if (t.kind != Token::Char || t.code == 13 || t.code == 10)
            continue;
        w += t.code == ' ' ? SpaceWidth() : CharWidth(t.code);
    }
    return w;
}

int CFont::GetLineBreaks(const char* text, int width) const
{
    if (!text)
        return 0;
    int count = 0, lineW = 0, wordW = 0, spaces = 0;
    bool anything = false;
    auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        Token t = NextToken(p);
        p += t.length;
        if (t.kind == Token::Colour)
            continue;
        if (t.kind == Token::NewLine || t.code == 13 || t.code == 10) {
            ++count;
            lineW = wordW = spaces = 0;
            anything = false;
            continue;
        }
        anything = true;
        if (t.code == ' ') {
            lineW += SpaceWidth();
            ++spaces;
            wordW = 0;
            continue;
        }
        int cw = CharWidth(t.code);
        lineW += cw;
        wordW += cw;
        if (lineW > width) {
            ++count;
            if (spaces == 0) {
                lineW = cw;
                wordW = cw;
            } else {
                lineW = wordW;
                spaces = 0;
            }
        }
    }
    return anything ? count + 1 : count;
}

int CFont::Print(const char* text, int x, int y, CRect* clipIn, CImage* image, unsigned short colour)
{
    if (!text || !image)
        return x;
    CRect clip = clipIn ? *clipIn : CRect(0, 0, image->width, image->height);
    // Never outside the picture.
    if (clip.left < 0)
        clip.left = 0;
    if (clip.top < 0)
        clip.top = 0;
    if (clip.right > image->width)
        clip.right = image->width;
    if (clip.bottom > image->height)
        clip.bottom = image->height;
    // The glyphs written, with their shadows, are told to the picture's
    // drawn area once at the end; each place is brought up to date before
    // it is written (a copy may be deferred into the picture).
    unsigned char* base = image->LockToRead(CRect());
    if (base && image->bytesPerPixel == 2) {
        // The string's kept picture, where it is what the glyphs would leave.
        bool found = false;
        TextSlot& slot = SlotFor(this, text, colour, shadow, &found);
        if (!found)
            MakeTextPicture(*this, text, colour, &slot.picture);
        const TextPicture& pic = slot.picture;
        if (pic.kept && x >= clip.left && x + pic.right <= clip.right && y >= clip.top &&
            y + pic.bottom <= clip.bottom && x + pic.right + 1 <= image->width && y + pic.bottom + 1 <= image->height) {
            // A pixel outside the mask is stored back as it was.
            const CRect& t = pic.touched;
            const int tw = t.right - t.left;
            image->Settle(CRect(x + t.left, y + t.top, x + t.right, y + t.bottom));
            for (int r = t.top; r < t.bottom; ++r) {
                auto* d = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(y + r) * image->pitch) + x + t.left;
                const uint16_t* v = &pic.values[static_cast<size_t>(r - t.top) * tw];
                const uint16_t* m = &pic.masks[static_cast<size_t>(r - t.top) * tw];
                pixelrows::CopyUnderMask(d, v, m, tw);
            }
            image->Unlock();
            if (!pic.written.IsEmpty())
                image->ReportWritten(CRect(x + pic.written.left, y + pic.written.top, x + pic.written.right,
                                           y + pic.written.bottom));
            else
                image->ReportWritten(CRect());
            return x + pic.advance;
        }
    }
    CRect written;
    const int bpp = image->bytesPerPixel;
    const int end = PlaceGlyphs(glyphs, cellHeight, text, x, y, colour, [&](int code, CCharRLE* g, int penX,
                                                                              int penY, unsigned short col) {
        if (CSprite* s = sprites[code]) {
            s->SetDestinationImage(image);
            s->SetClippingArea(&clip);
            s->MoveTo(penX, penY);
            s->Draw(kDrawPassMap);
            return true;
        }
        if (base && penX >= clip.left && penX + g->width <= clip.right && penY >= clip.top &&
            penY <= clip.bottom - cellHeight) {
            const int w = g->width, total = w * cellHeight;
            const int pitch = image->pitch;
            const CRect cell(penX, penY, std::min(penX + w + 1, image->width),
                             std::min(penY + cellHeight + 1, image->height));
            image->Settle(cell);
            written = written.IsEmpty() ? cell
                                        : CRect(std::min(written.left, cell.left), std::min(written.top, cell.top),
                                                std::max(written.right, cell.right),
                                                std::max(written.bottom, cell.bottom));
            if (bpp == 2) {
                // Ink goes in stretches of a row, each followed by its shadow
                // one row lower and one column right: a shadow only ever
                // falls on a row whose own ink comes later, so the picture is
                // the one drawn pixel by pixel in raster order.
                for (const CCharRLE::InkSpan& s : g->InkSpans(cellHeight)) {
                    const int py = penY + s.row, px = penX + s.column;
                    auto* d = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(py) * pitch) + px;
                    std::fill_n(d, s.length, col);
                    if (shadow && py + 1 < image->height) {
                        const int n = std::min<int>(s.length, image->width - (px + 1));
                        if (n > 0)
                            std::fill_n(reinterpret_cast<uint16_t*>(reinterpret_cast<unsigned char*>(d) + pitch) + 1,
                                        n, static_cast<uint16_t>(0));
                    }
                }
                return true;
            }
            // A picture of one byte a pixel takes each pixel's shade: the
            // runs are walked in the glyph's raster order, a blank run
            // skipped whole, each pixel written with its shadow.
            int i = 0, column = 0, py = penY;
            unsigned char* row = base + static_cast<ptrdiff_t>(penY) * pitch + static_cast<ptrdiff_t>(penX) * bpp;
            for (int b = 0; b < g->count && i < total; ++b) {
                const int shade = g->bytes[b] >> 4;
                int len = (g->bytes[b] & 15) + 1;
                if (len > total - i)
                    len = total - i;
                i += len;
                if (shade == 0) {
                    column += len;
                    while (column >= w) {
                        column -= w;
                        row += pitch;
                        ++py;
                    }
                    continue;
                }
                for (; len > 0; --len) {
                    const int px = penX + column;
                    unsigned char* d = row + static_cast<ptrdiff_t>(column) * bpp;
                    if (bpp == 2)
                        *reinterpret_cast<uint16_t*>(d) = col;
                    else
                        *d = static_cast<unsigned char>(shade);
                    if (shadow && px + 1 < image->width && py + 1 < image->height) {
                        unsigned char* sd = d + pitch + bpp;
                        if (bpp == 2)
                            *reinterpret_cast<uint16_t*>(sd) = 0;
                        else
                            *sd = 0;
                    }
                    if (++column == w) {
                        column = 0;
                        row += pitch;
                        ++py;
                    }
                }
            }
        }
        return true;
    });
    image->Unlock();
    image->ReportWritten(written);
    return end;
}

int CFont::Print(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 0;
    return Print(text, x, y, clip, image, colour);
}

int CFont::PrintDrop(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 1;
    return Print(text, x, y, clip, image, colour);
}

int CFont::PrintCenter(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 0;
    return Print(text, x - Length(text) / 2, y, clip, image, colour);
}

int CFont::PrintRight(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 0;
    return Print(text, x - Length(text), y, clip, image, colour);
}

int CFont::PrintDropCenter(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 1;
    return Print(text, x - Length(text) / 2, y, clip, image, colour);
}

int CFont::PrintDropRight(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip)
{
    shadow = 1;
    return Print(text, x - Length(text), y, clip, image, colour);
}

// ---- The game's fonts ------------------------------------------------------

namespace {
struct FontRow {
    CFont* font;
    const char* file;
    int cellHeight;
    bool coin;
};
const FontRow kFonts[] = {
    {&SmallFont, "GFX/fonts/garamond14.bmp", 14, true},     {&BoldFont, "GFX/fonts/garamond14bold.bmp", 14, true},
    {&LargeFont, "GFX/fonts/garamond24bold.bmp", 24, false}, {&TinyFont, "GFX/fonts/arial10.bmp", 10, false},
    {&Font20, "GFX/fonts/garamond20bold.bmp", 20, true},     {&Font18, "GFX/fonts/garamond18bold.bmp", 18, false},
    {&ExtraTinyFont, "GFX/fonts/arial8.bmp", 8, false},
};
const char* const kCoin = "GFX/fonts/additional/coin.bmp";
}  // namespace

void LoadGameFonts()
{
    if (!gpFontDB)
        gpFontDB = new CFontDB;
    for (const FontRow& f : kFonts)
        f.font->Init(f.file, f.cellHeight);
    AddFontCoins();
}

void AddFontCoins()
{
    for (const FontRow& f : kFonts)
        if (f.coin)
            f.font->AddSprite(kCoin, '$');
}

void KillFontSprites()
{
    for (const FontRow& f : kFonts)
        if (f.coin)
            f.font->KillSprites();
}
