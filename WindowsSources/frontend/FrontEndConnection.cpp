#include "frontend/FrontEndConnection.h"

#include "WindowsCompat/WinUser.h"
#include "foundation/Text.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"

namespace {

constexpr const char* kBigButton = "GFX/Interface/frontend/btn_frontend_big.bmp";
constexpr const char* kNameBoxPicture = "GFX/Interface/frontend/box_doublesize.bmp";
constexpr const char* kPromptFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kFieldFont = "GFX/fonts/garamond18bold.bmp";

CFont* FontOf(const char* name) { return gpFontDB ? gpFontDB->GetFont(name) : nullptr; }

}  // namespace

CGXBtn* MakeCentredButton(const char* picture, int y, const char* captionKey, int shortcut)
{
    auto* button = new CGXBtn(picture, 0, 0);
    button->Individualize();
    button->MoveTo(400 - button->GetWidth() / 2, y);
    CFrontEndPageBase::DrawTextOnButton(captionKey, button, CFrontEndPageBase::kDefaultFont);
    button->shortcut = shortcut;
    return button;
}

CSprite* MakePromptBox(const char* picture, int y, const char* promptKey, const char* font, int textTop)
{
    auto* box = new CSprite(picture);
    box->Individualize();
    box->MoveTo(400 - box->GetWidth() / 2, y);
    CFont* prompt = FontOf(font);
    if (CImageNode* image = box->GetImage(); image && prompt)
        prompt->PrintCenter(LocalText(promptKey), box->GetWidth() / 2, textTop, image, 0xFFFF, nullptr);
    return box;
}

void PostPointerPosition()
{
    const CPoint* mouse = CInput::GetMousePosition();
    PostLocalEvent(CInput::MakeEvent(_CGXEVT_MOUSEMOVE_, 0, 0, mouse->x, mouse->y));
}

CFrontEndConnection::CFrontEndConnection(const char* background) : CFrontEndPageBase(background)
{
    if (gpSettings)
        CopyText(m_szPlayerName, sizeof m_szPlayerName, gpSettings->GetPlayerName());
    static const struct {
        const char* key;
        int shortcut;
    } kRows[kButtons] = {
        {"FECONNBTN_IPX", 'l'}, {"FECONNBTN_ORBINET", 'e'}, {"FECONNBTN_TCPIP", 'i'}, {"FEBTN_BACK", GXKEY_ESCAPE},
    };
    for (int i = 0; i < kButtons; ++i)
        m_pButtons[i] = MakeCentredButton(kBigButton, 340 + 40 * i, kRows[i].key, kRows[i].shortcut);
    m_pNameBox = MakePromptBox(kNameBoxPicture, 500, "FECONN_ENTERNAME", kPromptFont, 11);
    const CPoint box = m_pNameBox->GetPosition();
    m_pNameField = new CEditBox(box.x + 30, box.y + 38, 115, kNameLength, FontOf(kFieldFont), CVideo::pBackBuffer,
                                m_szPlayerName, false);
    m_pNameField->SetColor("%777");
    // The field takes keys once clicked: until then 'l', 'e' and 'i' are
    // the buttons' keys.
    m_pNameField->active = 0;
    m_pNameField->cursorShown = 0;
    PostPointerPosition();
}

CFrontEndConnection::~CFrontEndConnection()
{
    for (CGXBtn* button : m_pButtons)
        delete button;
    delete m_pNameBox;
    delete m_pNameField;
}

void CFrontEndConnection::TakeName() { CopyText(m_szPlayerName, sizeof m_szPlayerName, m_pNameField->GetString()); }

int CFrontEndConnection::Update(CGXEvent* event)
{
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    if (const int r = m_pNameField->Update(event)) {
        if (m_pNameField->entered) {
            m_pNameField->entered = 0;
            TakeName();
            return r;
        }
        if (!event || event->GetType() != _CGXEVT_MOUSELBUP_)
            return r;
    }
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i]->Update(event);
        if (!m_pButtons[i]->fired)
            continue;
        switch (i) {
        case kLocalNetwork: m_nNextPage = 4; break;
        case kLobby: m_nNextPage = 13; break;
        case kTcpIp: m_nNextPage = 5; break;
        default: m_bForward = 0; break;
        }
        TakeName();
        return kFinished;
    }
    return 0;
}

int CFrontEndConnection::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    const CPoint box = m_pNameBox->GetPosition();
    DrawSprite(_pBoxShadow, box.x - 8, box.y);
    DrawSprite(m_pNameBox, box.x, box.y);
    m_pNameField->SetDestinationImage(CVideo::pBackBuffer);
    m_pNameField->Draw(type);
    for (CGXBtn* button : m_pButtons)
        DrawWithShadow(button, _pLargeShadow);
    return 0;
}
