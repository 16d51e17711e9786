/*
 * Builds the text boxes and sprites of a country panel once, in the constructor, and afterwards
 * only chooses among them. Update offers an event to the strategy button, then the back button,
 * then the current text box, and stops at the first button that gives a nonzero answer. A fired
 * button swaps places with the other one, and IsStrategyView reads the back button's position
 * again, so the text and the title follow without a separate flag. Draw paints to the back buffer
 * and passes the nation's ratings, moved by RatingShift, to DrawStat.
 */
#include "frontend/FrontEndInfo.h"

#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "frontend/FrontEndSetup.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ListBox.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(infoPanelLog);

namespace {

constexpr const char* kFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kBoldFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kDotsFile = "GFX/Interface/prickar.bmp";
constexpr const char* kShieldPalette = "shield palette.bmp";
constexpr const char* kNoPicture = "no image.bmp";
// The game type under which the mission texts and the mission title are used.
constexpr int kMissionGame = 3;

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// The localised text of a key, or the key itself when the table has none.
const char* TextOrKey(const char* key)
{
    if (!key)
        return "";
    const char* text = TextStrings.GetString(key);
    // The condition groups as (no text, or the unknown marker) ? key : text. A description that is
    // plain text and not a key therefore also comes through unchanged when the table has no entry
    // for it.
    return !text || strcasecmp(text, kUnknownString) == 0 ? key : text;
}

// A picture named by a data file is loaded only when the file service would
// accept the name.
const char* CheckedPicture(const char* file)
{
    if (file && IsSafeGamePath(file))
        return file;
    // A null name ends here too: it is logged as an empty string and gets the fallback picture.
    infoPanelLog.error("picture name \"%s\" refused: not a game path", file ? file : "");
    return kNoPicture;
}

// The caller owns the box. All four boxes share one place and size, since CurrentTextBox picks a
// single one to draw.
CNewListBox* MakeTextBox(const char* key)
{
    auto* box = new CNewListBox(238, 118, LISTBOX_MENU, 0);
    box->MoveTo(246, 150);
    box->SetDestinationImage(CVideo::pBackBuffer);
    box->textColour = CVideo::TrueToHigh(255, 255, 255);
    if (box->font)
        box->AddText(TextOrKey(key));
    return box;
}

void DrawButton(CGXBtn* button)
{
    if (!button || !CVideo::pBackBuffer)
        return;
    button->SetDestinationImage(CVideo::pBackBuffer);
    button->Draw(0);
}

// Appends text at the end of a bounded buffer.
void Append(char* out, size_t size, const char* text)
{
    // The buffer must already hold a terminated string. With size 512 and 511 characters used,
    // only the terminator fits and nothing is added; before that point snprintf cuts the text to
    // the room left and terminates it.
    const size_t used = std::strlen(out);
    if (used + 1 < size)
        std::snprintf(out + used, size - used, "%s", text ? text : "");
}

}  // namespace

CFrontendInfo::CFrontendInfo(CGXScenarioInformation* info, int index, CGXBtn* back, CGXBtn* strategy)
    : m_pBack(back), m_pStrategy(strategy), m_pInfo(info), m_nNation(index)
{
    // The index is a position in the order list, not a country number. A null header or an index
    // outside 0 to count - 1 gives country 0; if no nation is found for the country, the texts are
    // empty and the fallback picture is used.
    m_nCountry = info && index >= 0 && index < info->m_nCount ? info->m_OrderList[index] : 0;
    const CGXSelectableNation* nation = info ? info->GetNation(m_nCountry) : nullptr;
    m_pInfoText = MakeTextBox(nation ? nation->m_szDesc : "");
    m_pMissionText = MakeTextBox(nation ? nation->m_szMissionCountry : "");
    m_pStrategyText = MakeTextBox(nation ? nation->m_szCountryTactics : "");
    m_pMissionStrategyText = MakeTextBox(nation ? nation->m_szMissionTactics : "");

    m_pPicture = new CSprite(CheckedPicture(nation ? nation->m_szPicture : kNoPicture));
    m_pPicture->MoveTo(524, 118);
    m_pShield = new CSprite(CheckedPicture(CGXCountry::GetShieldName(m_nCountry)));
    m_pShield->SetTotalFrames(4);
    m_pShield->SetFrame(0);
    m_pShield->SetLocalPalette(CPalette::FindPalette(kShieldPalette));
    m_pShield->MoveTo(521, 123);
    m_pDots = new CSprite(kDotsFile);
    // One frame for each rating from 1 to 5; DrawStat selects value - 1.
    m_pDots->SetTotalFrames(5);

    // A new panel starts in the information view: back is parked off screen and strategy takes the
    // visible place. Since the buttons belong to the page, building another panel also resets a
    // view left on strategy.
    if (m_pBack)
        m_pBack->MoveTo(kHidden, kHidden);
    if (m_pStrategy)
        m_pStrategy->MoveTo(kButtonX, kButtonY);
}

// The two buttons and the scenario header are left alone. They must outlive the panel, which uses
// them in Update and Draw.
CFrontendInfo::~CFrontendInfo()
{
    delete m_pInfoText;
    delete m_pMissionText;
    delete m_pStrategyText;
    delete m_pMissionStrategyText;
    delete m_pPicture;
    delete m_pShield;
    delete m_pDots;
}

// Only x is compared, so code that parks the back button must use exactly kHidden. Without a back
// button the strategy view cannot be reached.
bool CFrontendInfo::IsStrategyView() const { return m_pBack && m_pBack->GetPosition().x != kHidden; }

CNewListBox* CFrontendInfo::CurrentTextBox() const
{
    const bool mission = CGXGame::_nGameType == kMissionGame;
    if (IsStrategyView())
        return mission ? m_pMissionStrategyText : m_pStrategyText;
    return mission ? m_pMissionText : m_pInfoText;
}

int CFrontendInfo::Update(CGXEvent* event)
{
    if (m_pStrategy) {
        // A nonzero answer without the fired flag still ends the update, but leaves the view as it
        // is.
        if (const int answer = m_pStrategy->Update(event)) {
            if (m_pStrategy->fired) {
                if (m_pBack)
                    m_pBack->MoveTo(kButtonX, kButtonY);
                m_pStrategy->MoveTo(kHidden, kHidden);
            }
            // Returning at once matters after a swap: the back button now stands where the click
            // landed and must not receive the same event.
            return answer;
        }
    }
    if (m_pBack) {
        if (const int answer = m_pBack->Update(event)) {
            if (m_pBack->fired) {
                if (m_pStrategy)
                    m_pStrategy->MoveTo(kButtonX, kButtonY);
                m_pBack->MoveTo(kHidden, kHidden);
            }
            return answer;
        }
    }
    if (CNewListBox* box = CurrentTextBox())
        box->Update(event);
    return 0;
}

int CFrontendInfo::RatingShift() const
{
    if (m_pInfo && m_pInfo->m_bSaved)
        return 0;
    // Without settings the value 2 is assumed, which shifts nothing. At setting 0 an economy of 3
    // is shown as 5, and one of 4 becomes 6, which DrawStat clamps to 5.
    switch (gpSettings ? gpSettings->GetWord(CSettings::kWordDifficulty) : 2) {
    case 0: return 2;
    case 1: return 1;
    case 3: return -1;
    case 4: return -2;
    default: return 0;
    }
}

// Joins the parts in a local buffer, then writes them in upper case to the caller's. A mission
// game in the strategy view gives "name - mission word - strategy word"; the information view of
// another game gives the name, a space and the historical information word.
const char* CFrontendInfo::Title(char* out, int size) const
{
    if (!out || size <= 0)
        return out;
    const size_t n = static_cast<size_t>(size);
    char title[512] = {};
    const bool mission = CGXGame::_nGameType == kMissionGame;
    Append(title, sizeof title, CCountryDB::IDToName(m_nCountry));
    if (mission) {
        Append(title, sizeof title, " - ");
        Append(title, sizeof title, TextOrKey("FEVIC_MISSION"));
    }
    if (IsStrategyView()) {
        Append(title, sizeof title, " - ");
        Append(title, sizeof title, TextOrKey("FESTR_STRATEGY"));
    } else {
        Append(title, sizeof title, " ");
        Append(title, sizeof title, TextOrKey(mission ? "FEBTN_INFO" : "FESTR_HISTORICALINFO"));
    }
    toupperstring(title, out, n);
    return out;
}

// A value of 4 with the prefix "FE_STAT" prints the text of "FE_STAT4" and draws four dots of
// frame 3. With dots 10 pixels wide they stand at x 622, 634, 646 and 658.
void CFrontendInfo::DrawStat(int value, int y, const char* keyPrefix)
{
    if (value < 1)
        value = 1;
    if (value > 5)
        value = 5;
    char key[64];
    std::snprintf(key, sizeof key, "%s%d", keyPrefix ? keyPrefix : "", value);
    if (CFont* font = Font(kFont); font && CVideo::pBackBuffer)
        font->Print(TextOrKey(key), 690, y, CVideo::pBackBuffer, CVideo::TrueToHigh(255, 255, 255), nullptr);
    m_pDots->SetFrame(value - 1);
    for (int i = 0; i < value; ++i)
        DrawSprite(m_pDots, 622 + i * (m_pDots->GetWidth() + 2), y + 2);
    m_nLastStat = value;
}

int CFrontendInfo::Draw(CGXDrawType type)
{
    // The shield is drawn first, so the picture covers it where the two overlap.
    DrawSprite(m_pShield, 521, 123);
    DrawSprite(m_pPicture, 524, 118);
    const int shift = RatingShift();
    DrawButton(m_pBack);
    DrawButton(m_pStrategy);
    if (CImage* back = CVideo::pBackBuffer) {
        // A light line directly above a dark one divides the difficulty rating from the three
        // below. The colour is kept in the image, so it is set before each line.
        back->lineColor = CVideo::TrueToHigh(218, 185, 110);
        back->DrawLine16(CPoint(524, 280), CPoint(764, 280));
        back->lineColor = CVideo::TrueToHigh(137, 109, 64);
        back->DrawLine16(CPoint(524, 281), CPoint(764, 281));
    }
    CFont* bold = Font(kBoldFont);
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    if (bold && CVideo::pBackBuffer) {
        char title[512];
        Title(title, sizeof title);
        // A long country name with the page's words would run under the
        // country's picture (from x 521): the name then stands alone.
        constexpr int kTitleX = 246, kTitleRoom = 521 - 4 - kTitleX;
        // The room is 521 - 4 - 246 = 271 pixels, so a title 272 pixels wide is already replaced
        // by the name alone.
        if (bold->Length(title) > kTitleRoom) {
            const char* name = CCountryDB::IDToName(m_nCountry);
            toupperstring(name ? name : "", title, sizeof title);
        }
        bold->PrintDrop(title, kTitleX, 128, CVideo::pBackBuffer, white, nullptr);
    }
    if (CNewListBox* box = CurrentTextBox()) {
        // The box got the back buffer when it was made; setting it again makes it follow the
        // pointer's present value.
        box->SetDestinationImage(CVideo::pBackBuffer);
        box->Draw(type);
    }
    // Each y here is repeated in the DrawStat calls below, so a label and its dots have to be
    // moved together.
    static const struct {
        const char* key;
        int y;
    } kLabels[] = {
        {"FESTR_DIFFICULTY", 262}, {"FESTR_ECONOMY", 290}, {"FESTR_MILITARY", 304}, {"FESTR_DIPLOMACY", 318},
    };
    if (bold && CVideo::pBackBuffer)
        for (const auto& label : kLabels)
            bold->PrintDrop(TextOrKey(label.key), 524, label.y, CVideo::pBackBuffer, white, nullptr);
    // Without a nation the labels stay on screen, with no words or dots beside them.
    const CGXSelectableNation* nation = m_pInfo ? m_pInfo->GetNation(m_nCountry) : nullptr;
    if (nation) {
        DrawStat(shift + nation->m_nDifficulty, 262, "FE_DIFFI");
        DrawStat(shift + nation->m_nEconomy, 290, "FE_STAT");
        DrawStat(shift + nation->m_nMilitary, 304, "FE_STAT");
        DrawStat(shift + nation->m_nDiplomacy, 318, "FE_STAT");
    }
    return 0;
}
