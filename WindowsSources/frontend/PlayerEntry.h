// CPlayerEntry: one row of the host and join pages' player list: a player's
// name on the left, cut to fit 149 pixels, and on the right the country the
// player's session slot holds, or a notice that it holds none. The row
// reads the slot's country each time it is drawn, so a confirmed country
// shows at once; a click marks the row (the host page bans the marked one).
#pragma once

#include <cstdint>

#include "interface/ListBox.h"

class CFont;

class CPlayerEntry : public CNewListBoxEntry {
public:
    static constexpr int kNameSize = 256;
    static constexpr int kShownSize = 266;
    static constexpr int kNameWidth = 149;
    static constexpr int kRowWidth = 150;

    CPlayerEntry(CFont* font, const char* name, int slot);
    ~CPlayerEntry() override;
    CPlayerEntry(const CPlayerEntry&) = delete;
    CPlayerEntry& operator=(const CPlayerEntry&) = delete;

    // The text cut to kNameWidth pixels ("..." in place of the character
    // that crossed it), in the shown-name buffer.
    char* ScaleString(const char* text);
    int GetWidth() override;
    int GetHeight() override;
    bool Within(int px, int py) override;
    bool IsWithin(int px, int py) { return Within(px, py); }
    // A left-button release inside the row marks it; always 0.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    int32_t m_nSlot = 0;
    CFont* m_pFont = nullptr;
    int32_t m_bMarked = 0;
    char* m_pName = nullptr;
    char* m_pShown = nullptr;
};
