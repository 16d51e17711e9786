// CDropDown: the front end's drop-down selection box. A closed field shows
// the chosen entry and an arrow button; the button opens a list below the
// field; choosing a selectable entry, the open arrow or a mouse event
// outside the open field closes it. Each entry carries an integer value.
#pragma once

#include <cstdint>
#include <string>

#include "interface/ListBox.h"

class CFont;
class CGXBtn;
class CSprite;

// An entry whose drawn text is cut to its width less 16 pixels while
// GetString answers the whole text.
class CDropDownEntry : public CSelectableListBoxString {
public:
    CDropDownEntry(CFont* font, const char* text, int width, int value, bool enabled, const CGXID& id);
    const char* GetString() override { return fullText.c_str(); }
    std::string fullText;
};

class CDropDown : public CDrawable {
public:
    CDropDown();
    ~CDropDown() override;
    CDropDown(const CDropDown&) = delete;
    CDropDown& operator=(const CDropDown&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    void AddEntry(const char* text, int value, bool selectable);
    void AddDisabledEntry(const char* text);
    void RemoveEntry(int value);
    void RemoveAndDeleteAll();
    int GetInt();
    const char* GetSelectedString();
    void MoveTo(int x, int y);

    CNewListBox* list = nullptr;
    CNewListBoxEntry* chosen = nullptr;
    CFont* font = nullptr;
    CSprite* closedField = nullptr;
    CSprite* openField = nullptr;
    CGXBtn* closedButton = nullptr;
    CGXBtn* openButton = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t closed = 1;

private:
    bool HasText(const char* text);
};
