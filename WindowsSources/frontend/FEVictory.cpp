#include "frontend/FEVictory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "frontend/FrontEndList.h"
#include "frontend/FrontEndPageBase.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/ListBox.h"
#include "interface/Slider.h"
#include "session/Game.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

constexpr const char* kRadioPicture = "GFX/settings/btn_radio.bmp";
constexpr const char* kFramePicture = "GFX/Interface/frontend/editbox.bmp";
constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr const char* kBoldFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kRegularFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kNumberFont = "GFX/fonts/garamond18bold.bmp";

// Per type: its title, its description, the digits its box holds and the
// box's first text.
struct VictoryTypeDef {
    const char* title;
    const char* description;
    int digits;
    const char* initial;
};
const VictoryTypeDef kTypeDefs[CFEVictory::kTypes] = {
    {"FEVIC_STANDARD", "FEVIC_STANDARD_DESC", 4, "1819"},
    {"FEVIC_SUPREMACY", "FEVIC_SUPREMACY_DESC", 3, "500"},
    {"FEVIC_DEATHMATCH", "FEVIC_DEATHMATCH_DESC", 3, "500"},
};

constexpr int kRowStep = 40;
constexpr int kRadioX = 246, kRadioTop = 159;
constexpr int kTitleX = 262, kTitleTop = 161;
constexpr int kDescriptionX = 378, kDescriptionTop = 161, kDescriptionWidth = 322, kDescriptionHeight = 40;
constexpr int kEditTop = 157, kEditWidth = 64;
constexpr int kOffScreen = -1000;

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

}  // namespace

CFEVictory::CFEVictory(CEditBox** edits, int32_t* values, CGXBtn** buttons, bool client)
    : m_pEdits(edits), m_pValues(values), m_bClient(client ? 1 : 0), m_pButtons(buttons)
{
    m_pBold = Font(kBoldFont);
    m_pRegular = Font(kRegularFont);
    if (!m_bClient) {
        if (m_pButtons && m_pButtons[kAcceptButton]) {
            m_pButtons[kAcceptButton]->MoveTo(374, 305);
            m_pButtons[kAcceptButton]->shortcut = 'a';
        }
        if (m_pButtons && m_pButtons[kCancelButton]) {
            m_pButtons[kCancelButton]->MoveTo(520, 305);
            m_pButtons[kCancelButton]->shortcut = GXKEY_ESCAPE;
        }
    } else {
        m_pBack = new CGXBtn(kButtonPicture, 0, 0);
        m_pBack->Individualize();
        CFrontEndPageBase::DrawTextOnButton("FEBTN_BACK", m_pBack, CFrontEndPageBase::kDefaultFont);
        m_pBack->MoveTo(510 - m_pBack->GetWidth() / 2, 305);
    }

    m_pRadio = new CNewRadioButton;
    for (int i = 0; i < kTypes; ++i) {
        CGXMenuBtn* button = m_pRadio->AddEntry(kRadioPicture, i);
        button->groupX = kRadioX;
        button->groupY = kRadioTop + kRowStep * i;
        button->rectangleHit = 1;
        button->MoveTo(button->groupX, button->groupY);
        if (m_bClient)
            ShowButtonDisabled(button);
    }

    for (int i = 0; i < kTypes; ++i) {
        m_pDescriptions[i] = new CFEMLListBox(kDescriptionWidth, kDescriptionHeight, LISTBOX_MENU, 0);
        m_pDescriptions[i]->MoveTo(kDescriptionX, kDescriptionTop + kRowStep * i);
        m_pDescriptions[i]->AddText(LocalText(kTypeDefs[i].description));
    }
    m_pRadio->SetSelected(CGXGame::_nGameType);

    CFont* numbers = Font(kNumberFont);
    for (int i = 0; i < kTypes; ++i) {
        const int length = m_pRegular ? std::min(m_pRegular->Length(LocalText(kTypeDefs[i].description)), 322) : 0;
        auto* box = new CEditBox(length + 394, kEditTop + kRowStep * i, kEditWidth, kTypeDefs[i].digits, numbers,
                                 CVideo::pBackBuffer, kTypeDefs[i].initial, false);
        box->digitsOnly = 1;
        box->SetColor("%777");
        box->active = i == 0 ? 1 : 0;
        box->cursorShown = i == 0 ? 1 : 0;
        if (m_pEdits)
            m_pEdits[i] = box;
        else
            delete box;
        m_pFrames[i] = new CSprite(kFramePicture);
        m_pFrames[i]->SetTotalFrames(2);
        m_pFrames[i]->SetFrame(i == 0 ? 0 : 1);
        m_pFrames[i]->MoveTo(length + (i == 0 ? 388 : 386), kEditTop - 2 + kRowStep * i);
    }
}

CFEVictory::~CFEVictory()
{
    delete m_pRadio;
    for (int i = 0; i < kTypes; ++i) {
        delete m_pDescriptions[i];
        delete m_pFrames[i];
    }
    delete m_pBack;
    if (m_pButtons)
        for (int index : {kAcceptButton, kCancelButton})
            if (CGXBtn* button = m_pButtons[index]) {
                button->MoveTo(kOffScreen, kOffScreen);
                button->shortcut = -1;
            }
}

int CFEVictory::ReadBox(int i) const
{
    if (!m_pEdits || !m_pEdits[i])
        return 0;
    // The boxes take at most four digits: no number overflows.
    return static_cast<int>(std::strtol(m_pEdits[i]->GetString(), nullptr, 10));
}

void CFEVictory::WriteBox(int i, int value)
{
    if (!m_pEdits || !m_pEdits[i])
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    m_pEdits[i]->StoreString(text);
}

void CFEVictory::Init(int startYear, int endYear, int endYearValue, int victoryPoints, int provinces, int gameType)
{
    m_nEarliestYear = startYear;
    m_nLatestYear = endYear;
    WriteBox(kStandard, endYearValue);
    WriteBox(kSupremacy, victoryPoints);
    WriteBox(kDeathmatch, provinces);
    m_pRadio->SetSelected(gameType);
    m_pRadio->SetEnableAll();
    const CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    if (header && header->m_nOptionMode != 0 && header->m_nGameType != -1)
        m_pRadio->SetDisableOthers();
    CGXGame::_nGameType = gameType;
}

void CFEVictory::TakeScenarioValues(int endYear, int victoryPoints, int provinces)
{
    CGXGame::_nEndYear = endYear;
    CGXGame::_nVictoryPoints = victoryPoints;
    CGXGame::_nDMProvinces = provinces;
}

int CFEVictory::GetGameType() const { return m_pRadio->selected; }

void CFEVictory::UpdateStandard()
{
    int year = ReadBox(kStandard);
    if (year <= m_nEarliestYear)
        year = m_nEarliestYear + 1;
    if (year > m_nLatestYear)
        year = m_nLatestYear;
    m_pValues[kStandard] = year;
    WriteBox(kStandard, year);
}

void CFEVictory::UpdateSupremacy() { m_pValues[kSupremacy] = ReadBox(kSupremacy); }

void CFEVictory::UpdateDeathMatch()
{
    const int provinces = std::clamp(ReadBox(kDeathmatch), kMinProvinces, kMaxProvinces);
    m_pValues[kDeathmatch] = provinces;
    WriteBox(kDeathmatch, provinces);
}

void CFEVictory::Focus(int type)
{
    for (int i = 0; i < kTypes; ++i) {
        if (m_pEdits && m_pEdits[i]) {
            m_pEdits[i]->active = i == type ? 1 : 0;
            m_pEdits[i]->cursorShown = i == type ? 1 : 0;
        }
        m_pFrames[i]->SetFrame(i == type ? 0 : 1);
    }
    // Leaving a type checks the numbers of the others.
    if (type != kStandard)
        UpdateStandard();
    if (type != kSupremacy)
        UpdateSupremacy();
    if (type != kDeathmatch)
        UpdateDeathMatch();
}

int CFEVictory::Update(CGXEvent* event)
{
    if (m_bClient) {
        if (m_pBack->Update(event) && m_pBack->isDown()) {
            m_nResult = 0;
            return 1;
        }
        for (int i = 0; i < kTypes; ++i)
            if (m_pEdits && m_pEdits[i])
                m_pEdits[i]->active = 0;
        return 0;
    }
    if (const int answer = m_pRadio->Update(event))
        return answer;
    CGXBtn* accept = m_pButtons ? m_pButtons[kAcceptButton] : nullptr;
    if (accept && accept->Update(event) && accept->fired) {
        UpdateSupremacy();
        UpdateStandard();
        UpdateDeathMatch();
        m_nResult = 1;
        return 1;
    }
    CGXBtn* cancel = m_pButtons ? m_pButtons[kCancelButton] : nullptr;
    if (cancel && cancel->Update(event) && cancel->fired) {
        m_nResult = 0;
        return 1;
    }
    const int type = GetGameType();
    CEditBox* box = (m_pEdits && type >= 0 && type < kTypes) ? m_pEdits[type] : nullptr;
    if (box && box->Update(event)) {
        if (box->entered) {
            box->entered = 0;
            if (type == kStandard)
                UpdateStandard();
            else if (type == kSupremacy)
                UpdateSupremacy();
            else
                UpdateDeathMatch();
        }
        return 3;
    }
    if (box && box->active)
        return 0;
    Focus(type >= 0 && type < kTypes ? type : -1);
    return 0;
}

void CFEVictory::DrawTextA(const char* key, int selectedType, int index)
{
    const unsigned short colour =
        index == selectedType ? CVideo::TrueToHigh(255, 255, 255) : CVideo::TrueToHigh(128, 128, 128);
    if (m_pBold && CVideo::pBackBuffer)
        m_pBold->PrintDrop(LocalText(key), kTitleX, kTitleTop + kRowStep * index, CVideo::pBackBuffer, colour);
    m_pDescriptions[index]->textColour = colour;
    m_pDescriptions[index]->Draw(0);
}

int CFEVictory::Draw(CGXDrawType type)
{
    if (m_bClient)
        m_pRadio->SetDisableOthers();
    m_pRadio->Draw(type);
    if (m_pBold && CVideo::pBackBuffer)
        m_pBold->PrintDrop(LocalText("FEVIC_HEADER"), kTitleX, 128, CVideo::pBackBuffer,
                           CVideo::TrueToHigh(255, 255, 255));
    const int selected = GetGameType();
    for (int i = 0; i < kTypes; ++i)
        DrawTextA(kTypeDefs[i].title, selected, i);
    if (m_bClient) {
        m_pBack->Draw(type);
    } else if (m_pButtons) {
        if (m_pButtons[kAcceptButton])
            m_pButtons[kAcceptButton]->Draw(type);
        if (m_pButtons[kCancelButton])
            m_pButtons[kCancelButton]->Draw(type);
    }
    for (int i = 0; i < kTypes; ++i) {
        m_pFrames[i]->Draw(type);
        if (m_pEdits && m_pEdits[i])
            m_pEdits[i]->Draw(type);
    }
    return 0;
}
