/*
 * One row of a player list: the player's name on the left, cut to fit, and the country of the
 * player's slot on the right. The name is shortened once, at construction, while the country is
 * read from the session at every draw, so a new choice shows without telling the row. A click on
 * the name marks the row, which is then drawn darkened.
 */
#include "frontend/PlayerEntry.h"

#include <cstring>

#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Video.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

constexpr int kDarkenLevel = 20;

int Advance(const CFont* font, unsigned char c)
{
    if (!font)
        return 0;
    const CCharRLE* glyph = font->GetGlyph(c);
    // A character without a glyph counts as a full cell wide.
    return glyph ? glyph->width : font->GetCellWidth();
}

int32_t SlotCountry(int slot)
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp || slot < 0 || slot >= kSessionSlots)
        return -1;
    return dp->m_Players[slot].country;
}

}  // namespace

CPlayerEntry::CPlayerEntry(CFont* font, const char* name, int slot)
    : m_nSlot(slot), m_pFont(font), m_pName(new char[kNameSize]()), m_pShown(new char[kShownSize]())
{
    CopyText(m_pName, kNameSize, name ? name : "");
    ScaleString(m_pName);
}

CPlayerEntry::~CPlayerEntry()
{
    delete[] m_pName;
    delete[] m_pShown;
}

char* CPlayerEntry::ScaleString(const char* text)
{
    static char work[1024];
    size_t out = 0;
    int width = 0;
    // The bound keeps four bytes free for "..." and the terminator. The character that would pass
    // kNameWidth is replaced by the dots, so their own width comes on top of the measured text.
    // Without a font every width is 0 and nothing is cut for width.
    for (const char* p = text ? text : ""; *p && out + 4 < sizeof work; ++p) {
        width += Advance(m_pFont, static_cast<unsigned char>(*p));
        if (width > kNameWidth) {
            std::memcpy(work + out, "...", 3);
            out += 3;
            break;
        }
        work[out++] = *p;
    }
    work[out] = '\0';
    CopyText(m_pShown, kShownSize, work);
    return m_pShown;
}

int CPlayerEntry::GetWidth() { return m_pFont ? m_pFont->Length(m_pShown) : 0; }

int CPlayerEntry::GetHeight() { return m_pFont ? m_pFont->GetCellHeight() : 0; }

bool CPlayerEntry::Within(int px, int py)
{
    // The clickable area follows the shown name plus 20 pixels, not the whole row up to the
    // country. Its edges count as inside.
    return py >= y && py <= y + GetHeight() && px >= x && px <= x + GetWidth() + 20;
}

int CPlayerEntry::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_MOUSELBUP_) {
        const auto* input = static_cast<CGXInputEvent*>(event)->GetData();
        if (Within(input->x, input->y))
            m_bMarked = 1;
    }
    // Returns 0 even after a hit, and nothing here clears the mark again.
    return 0;
}

int CPlayerEntry::Draw(CGXDrawType)
{
    CImage* target = destination ? destination : CVideo::pBackBuffer;
    if (!target || !m_pFont)
        return 0;
    if (m_bMarked) {
        CRect row(x, y, x + kRowWidth, y + GetHeight());
        target->GammaRect(&row, kDarkenLevel);
    }
    m_pFont->Print(m_pShown, x, y, target, 0xFFFF, nullptr);
    const int32_t country = SlotCountry(m_nSlot);
    // -1 stands for a slot without a country, and also for no session or a slot out of range.
    if (country != -1) {
        char name[128];
        toupperstring(CCountryDB::IDToName(country) ? CCountryDB::IDToName(country) : "", name);
        m_pFont->PrintRight(name, x + kRowWidth, y, target, 0xFFFF, nullptr);
    } else {
        m_pFont->PrintRight(LocalText("FESTR_NOSELECTION"), x + kRowWidth, y, target, CVideo::TrueToHigh(192, 64, 0),
                            nullptr);
    }
    return 0;
}
