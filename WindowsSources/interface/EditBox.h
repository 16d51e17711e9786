// CEditBox: the one-line text field (chat line, search box, names, ports,
// file names). A text of bounded length with a cursor, edited by key events,
// scrolled so that the cursor stays visible, with a blinking cursor; focus
// moves with left-button releases. Owners read `entered` after Return.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"
#include "interface/Input.h"

class CFont;
class CImage;

class CEditBox : public CDrawable, public CInputable {
public:
    CEditBox(int x, int y, int width, int maxLength, CFont* font, CImage* target, const char* initial,
             bool masked);
    ~CEditBox() override;
    CEditBox(const CEditBox&) = delete;
    CEditBox& operator=(const CEditBox&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int HandleInput(CGXInputEvent* event) override;

    void MoveTo(int x, int y);
    void SetDestinationImage(CImage* image) { target = image; }
    void ClearString();
    // The text, cut to the maximum length; the cursor and the first visible
    // character are kept within the new text.
    void StoreString(const char* s);
    void SetColor(const char* code);
    void GetKeys(CGXInputEvent* event);
    const char* GetString() const { return text; }

    CImage* target;
    CFont* font;
    char* text;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t cursor = 0;
    int32_t capacity;
    int32_t blinkCounter = 0;
    int32_t active = 1;
    int32_t cursorShown = 1;
    int32_t entered = 0;
    int32_t firstVisible = 0;
    int32_t width;
    int32_t digitsOnly = 0;
    int32_t dropShadow = 0;
    int32_t noPunctuation = 0;
    uint16_t colour = 0xFFFF;
    int32_t masked;

private:
    int Advance(unsigned char c) const;
    int GlyphWidth(unsigned char c) const;
    int Length() const;
    void ScrollFrom(int from);
};
