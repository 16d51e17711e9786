/*
 * Gives front-end pages their common behaviour: a background, button drawing with shadows and
 * localised captions, and a short period after opening in which input is ignored. The constructor
 * makes the shared shadow sprites if they are missing and starts the delay; Update then counts it
 * down event by event. The sprites are static and outlive the pages, so Init and Destroy manage
 * them apart from any page. Pages draw into the back buffer, while captions are written into the
 * button's own picture.
 */
#include "frontend/FrontEndPageBase.h"

#include <array>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "session/Event.h"
#include "session/EventTypes.h"

namespace {

// The shadows in the order they are made.
const char* const kShadowFiles[] = {
    "GFX/Interface/frontend/btn_frontend_shadow.bmp",
    "GFX/Interface/frontend/btn_frontend_big_shadow.bmp",
    "GFX/Interface/frontend/box_doublesize_shadow.bmp",
    "GFX/Interface/frontend/box_triplesize_shadow.bmp",
};

// The members that hold them, in the same order.
std::array<CSprite**, 4> ShadowSlots()
{
    return {&CFrontEndPageBase::_pSmallShadow, &CFrontEndPageBase::_pLargeShadow, &CFrontEndPageBase::_pBoxShadow,
            &CFrontEndPageBase::_pLargeBoxShadow};
}

CSprite* MakeShadow(const char* file)
{
    auto* shadow = new CSprite(file);
    shadow->RLEEncond();
    // Multiplied into what lies below: a darker patch, never a picture.
    if (CImageNode* picture = shadow->GetImage())
        picture->type = IMAGE_MULTIPLY;
    return shadow;
}

}  // namespace

CFrontEndPageBase::CFrontEndPageBase(const char* background)
{
    // One pointer stands for all four, since they are made and freed together.
    if (!_pSmallShadow)
        CreateShadows();
    if (background)
        m_pBackground = new CImage(background, IMAGE_SYSTEM, false);
    m_bForward = 1;
    m_nInputDelay = kInputDelay;
}

CFrontEndPageBase::~CFrontEndPageBase() { delete m_pBackground; }

// Overwrites the slots without freeing them, so it may run only while they are empty; Init is the
// one that replaces existing sprites.
void CFrontEndPageBase::CreateShadows()
{
    for (size_t i = 0; i < ShadowSlots().size(); ++i)
        *ShadowSlots()[i] = MakeShadow(kShadowFiles[i]);
}

// Also works before any page was built, as deleting a null sprite does nothing.
void CFrontEndPageBase::Init()
{
    for (size_t i = 0; i < ShadowSlots().size(); ++i) {
        delete *ShadowSlots()[i];
        *ShadowSlots()[i] = MakeShadow(kShadowFiles[i]);
    }
}

// Setting the slots to null lets the next page's constructor notice that the shadows must be made
// again.
void CFrontEndPageBase::Destroy()
{
    for (CSprite** slot : ShadowSlots()) {
        delete *slot;
        *slot = nullptr;
    }
}

namespace {

// The player's clicks and keys, and the clock's ticks: what a page just
// opened may let pass unseen. Everything else (above all what the other
// machines send, which is never sent again) reaches the page at once.
bool HeldBackWhilePageOpens(CGXEvent* event)
{
    // A call without an event counts as held back too.
    if (!event)
        return true;
    switch (event->GetType()) {
    case _CGXEVT_MOUSEMOVE_:
    case _CGXEVT_MOUSELBUP_:
    case _CGXEVT_MOUSERBUP_:
    case _CGXEVT_MOUSELBDOWN_:
    case _CGXEVT_MOUSELBHELD_:
    case _CGXEVT_MOUSELBDOUBLECLICK_:
    case _CGXEVT_KEYUP_:
    case _CGXEVT_TIMER_MONTH_:
    case _CGXEVT_TIMER_YEAR_:
    case _CGXEVT_TIMER_TICK_LOOP_:
    case _CGXEVT_TIMER_DATE_:
        return true;
    default:
        return false;
    }
}

}  // namespace

int CFrontEndPageBase::Update(CGXEvent* event)
{
    // Every event lowers the count, even one that is let through. If the first five are a mouse
    // move, a network event and three ticks, the answers are 3, 0, 3, 3, 3; the sixth gets 0
    // whatever it is.
    if (m_nInputDelay > 0) {
        --m_nInputDelay;
        if (HeldBackWhilePageOpens(event))
            return 3;
    }
    return 0;
}

int CFrontEndPageBase::Draw(CGXDrawType)
{
    if (m_pBackground && CVideo::pBackBuffer)
        m_pBackground->Draw(0, 0, CRect(0, 0, 800, 600), nullptr, CVideo::pBackBuffer, nullptr);
    return 0;
}

void CFrontEndPageBase::DrawWithShadow(CGXBtn* button, CSprite* shadow)
{
    if (!button)
        return;
    const CPoint at = button->GetPosition();
    // Drawn before the button, so the button covers the part they share. For a button at (100, 50)
    // the shadow goes to (92, 50); a null shadow leaves just the button.
    if (shadow) {
        shadow->SetDestinationImage(CVideo::pBackBuffer);
        shadow->MoveTo(at.x - 8, at.y);
        shadow->Draw(0);
    }
    button->SetDestinationImage(CVideo::pBackBuffer);
    button->Draw(0);
}

int CFrontEndPageBase::DrawTextOnButton(const char* key, CGXBtn* button, CFont* font)
{
    // `kDefaultFont` is a marker with all bits set, not a real font, so it must be replaced before
    // anything is called on it.
    if (!font || font == kDefaultFont)
        font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp") : nullptr;
    CImageNode* picture = button ? button->GetImage() : nullptr;
    if (!font || !picture || !key)
        return 0;
    const char* text = TextStrings.GetString(key);
    // The four frames lie side by side. A picture 400 wide and 40 high with a font cell of 20
    // gives frames of 100, text centres at 50, 150, 250 and 350, and y = 10.
    const int frameWidth = picture->width / 4;
    const int y = (picture->height - font->GetCellHeight()) / 2;
    const unsigned short colours[4] = {CVideo::TrueToHigh(255, 255, 255), CVideo::TrueToHigh(255, 189, 0),
                                       CVideo::TrueToHigh(255, 189, 0), CVideo::TrueToHigh(128, 128, 128)};
    int result = 0;
    // The text becomes part of the picture, so a second call draws over the first text. The answer
    // is that of the last frame.
    for (int k = 0; k < 4; ++k)
        result = font->PrintDropCenter(text, k * frameWidth + frameWidth / 2, y, picture, colours[k], nullptr);
    return result;
}
