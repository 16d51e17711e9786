/*
 * Edits a zero-terminated buffer of fixed size, with cursor as the insertion index and
 * firstVisible as the first character drawn. Update handles focus and blinking and passes keys to
 * GetKeys, which changes the text and then adjusts firstVisible so the caret stays in view. Return
 * only sets entered; the owner reads the text and, to use the box again, calls ClearString, which
 * resets that flag.
 */
#include "interface/EditBox.h"

#include <cstring>
#include <string>

#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

CEditBox::CEditBox(int x, int y, int w, int maxLength, CFont* f, CImage* image, const char* initial,
                   bool mask)
    : target(image), font(f), capacity(maxLength + 2), width(w), masked(mask ? 1 : 0)
{
    if (maxLength < 0)
        maxLength = 0;
    // For maxLength 256, capacity is 258 and the buffer 260 bytes. Text stops at capacity - 2
    // characters, so a terminator always fits, and clearing capacity + 2 bytes wipes the whole
    // buffer.
    capacity = maxLength + 2;
    text = new char[static_cast<size_t>(maxLength) + 4]();
    MoveTo(x, y);
    if (initial)
        std::strncpy(text, initial, static_cast<size_t>(maxLength));
}

CEditBox::~CEditBox() { delete[] text; }

int CEditBox::HandleInput(CGXInputEvent* event) { return Update(event); }

void CEditBox::MoveTo(int x, int y)
{
    left = x;
    top = y;
    right = x + width;
    // Without a font the box has no height, and no click can fall inside it.
    bottom = y + (font ? font->GetCellHeight() : 0);
}

void CEditBox::ClearString()
{
    std::memset(text, 0, static_cast<size_t>(capacity) + 2);
    cursor = 0;
    entered = 0;
    firstVisible = 0;
}

void CEditBox::StoreString(const char* s)
{
    std::memset(text, 0, static_cast<size_t>(capacity) + 2);
    if (s)
        std::strncpy(text, s, static_cast<size_t>(capacity - 2));
    // The caret keeps its place unless the new text is shorter; it doesn't jump to the end.
    const int n = Length();
    if (cursor > n)
        cursor = n;
    if (firstVisible > cursor)
        firstVisible = cursor;
}

void CEditBox::SetColor(const char* code)
{
    if (!code || std::strlen(code) != 4)
        return;
    // The low four bits of a digit character are its value, and the first character is ignored.
    // Digits 1, 2, 7 give TrueToHigh(224, 64, 32): the last digit comes first.
    const int d1 = code[1] & 15, d2 = code[2] & 15, d3 = code[3] & 15;
    colour = TrueToHigh(32 * d3, 32 * d2, 32 * d1);
}

int CEditBox::Length() const { return static_cast<int>(std::strlen(text)); }

int CEditBox::GlyphWidth(unsigned char c) const
{
    if (!font)
        return 0;
    const CCharRLE* g = font->GetGlyph(c);
    return g ? g->width : font->GetCellWidth();
}

// Scrolling counts one pixel more per character than Draw does, so text that fits here is also
// drawn up to the caret. Ten glyphs of 9 pixels count as 100 here but take 90 in Draw.
int CEditBox::Advance(unsigned char c) const { return GlyphWidth(c) + 1; }

// Finds the smallest start, not below from, at which the text up to the caret fits. With width 30,
// advances of 10 and the caret at 5, starting from 0 ends at 2.
void CEditBox::ScrollFrom(int from)
{
    firstVisible = from;
    for (;;) {
        int sum = 0;
        for (int i = firstVisible; i < cursor; ++i)
            sum += Advance(static_cast<unsigned char>(text[i]));
        if (sum <= width || firstVisible >= cursor)
            return;
        ++firstVisible;
    }
}

int CEditBox::Update(CGXEvent* event)
{
    if (!text || !event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    switch (type) {
    case _CGXEVT_KEYUP_:
        if (!active)
            return 0;
        GetKeys(static_cast<CGXInputEvent*>(event));
        return 3;
    case _CGXEVT_TICK_ANIMATIONS_:
        // The caret toggles on every tenth tick while active; the answer stays 0 so that other
        // controls get the tick too.
        if (active && ++blinkCounter >= 10) {
            cursorShown = !cursorShown;
            blinkCounter = 0;
        }
        return 0;
    // Answers 3 for a release outside the box as well, since that takes the focus away. A caller
    // should therefore offer the event to its other controls first, as CChat::Update does.
    case _CGXEVT_MOUSELBUP_: {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        if (left < d->x && d->x < right && top < d->y && d->y < bottom) {
            blinkCounter = 0;
            cursorShown = 1;
            active = 1;
        } else {
            cursorShown = 0;
            active = 0;
        }
        return 3;
    }
    default:
        return 0;
    }
}

void CEditBox::GetKeys(CGXInputEvent* event)
{
    const int key = event->GetData()->key;
    const int n = Length();
    switch (key) {
    case 13:
    case 10:
        // With the caret at 0 Return does nothing, so an empty field never reports a line.
        if (cursor != 0)
            entered = 1;
        return;
    case GXKEY_RIGHT:
        if (cursor < n)
            ++cursor;
        ScrollFrom(0);
        return;
    case GXKEY_LEFT:
        if (cursor > 0)
            --cursor;
        if (firstVisible > cursor)
            firstVisible = cursor;
        return;
    case GXKEY_BACKSPACE:
        if (cursor > 0) {
            --cursor;
            // The count includes the terminator: with n = 5 and the caret going from 3 to 2, three
            // bytes move, two characters and the zero.
            std::memmove(text + cursor, text + cursor + 1, static_cast<size_t>(n - cursor));
            if (firstVisible >= cursor)
                firstVisible = cursor;
        }
        return;
    case GXKEY_DELETE:
        if (cursor < capacity - 2 && cursor < n)
            std::memmove(text + cursor, text + cursor + 1, static_cast<size_t>(n - cursor));
        return;
    case GXKEY_HOME:
        cursor = 0;
        firstVisible = 0;
        return;
    case GXKEY_END:
        cursor = n;
        ScrollFrom(0);
        return;
    // These codes are dropped before the cut to one byte; 267, for one, would otherwise be stored
    // as character 11.
    case 1: case 2: case 5: case 9: case 14: case 18: case 27: case 37: case 92: case 124: case 167: case 267:
    case GXKEY_SECTION:
        return;
    default:
        break;
    }
    const char c = static_cast<char>(key & 0xFF);
    // Codes whose low byte is 0 (Shift+F1 is 256) would end the text early.
    if (c == 0)
        return;
    if (noPunctuation && std::strchr(",./:;\\", c) && c != 0)
        return;
    if (digitsOnly && (c < '0' || c > '9'))
        return;
    // Full at capacity - 2 characters; further keys are ignored, though Update still answers 3 for
    // them.
    if (n >= capacity - 2 || cursor >= capacity - 2 || cursor > n)
        return;
    std::memmove(text + cursor + 1, text + cursor, static_cast<size_t>(n - cursor) + 1);
    text[cursor] = c;
    ++cursor;
    // Starting from the present firstVisible keeps the view from jumping back while typing; Right
    // and End search from 0 instead.
    ScrollFrom(firstVisible);
}

int CEditBox::Draw(CGXDrawType)
{
    if (!text || !font)
        return 0;
    std::string shown;
    int sum = 0;
    const int n = Length();
    // Only whole glyphs are shown, stopping at the first that would reach the right edge.
    for (int i = firstVisible; i < n; ++i) {
        const int w = GlyphWidth(static_cast<unsigned char>(text[i]));
        if (sum + w >= width)
            break;
        sum += w;
        shown.push_back(masked ? '*' : text[i]);
    }
    if (dropShadow)
        font->PrintDrop(shown.c_str(), left, top, target, colour);
    else
        font->Print(shown.c_str(), left, top, target, colour);
    if (active && cursorShown && target) {
        int cx = left;
        for (int i = firstVisible; i < cursor && i < n; ++i)
            cx += GlyphWidth(static_cast<unsigned char>(text[i]));
        unsigned char* base = target->Lock();
        if (base) {
            // The caret is two pixels wide and written straight into the locked image, so each row
            // and column is checked against the image's bounds. The pitch is in bytes, hence the
            // cast after the offset.
            for (int yy = top; yy < bottom - 2; ++yy) {
                if (yy < 0 || yy >= target->height)
                    continue;
                auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(yy) * target->pitch);
                for (int xx = cx; xx < cx + 2; ++xx)
                    if (xx >= 0 && xx < target->width)
                        row[xx] = 0xFFFF;
            }
            target->Unlock();
        }
    }
    return 0;
}
