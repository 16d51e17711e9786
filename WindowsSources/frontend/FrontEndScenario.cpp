/*
 * Reads a scenario's header into the game's global state, builds a row of shield buttons from it
 * and runs the menu that swaps one country for another. An event goes to the change menu while it
 * is open, otherwise to the country-change handling, and otherwise to the shields. The menu does
 * not edit the panel: it posts an event, and the panel rebuilds the shield when that event reaches
 * Update. The header belongs to gGlobal and is only pointed to here, so reading another file first
 * drops the shields, the menu and the pointer made from the old one.
 */
#include "frontend/FrontEndScenario.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Elements/Logging.h"
#include "frontend/FrontEndSetup.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "multiplayer/session/Network.h"
#include "nations/Country.h"
#include "nations/CountryList.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(scenarioPanelLog);

namespace {

constexpr const char* kFlareFile = "GFX/Interface/frontend/shield_flare.bmp";
constexpr const char* kShadowFile = "GFX/Interface/frontend/shield_shadow.bmp";
constexpr const char* kDotsFile = "GFX/Interface/prickar.bmp";
constexpr const char* kPlateFile = "GFX/Interface/frontend/plate.bmp";
constexpr const char* kShieldPalette = "shield palette.bmp";
constexpr const char* kNameFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kMenuFont = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kNoPicture = "no image.bmp";
constexpr int kFlareFrames = 100;
constexpr int kShieldFrames = 4;

// Null while there is no font database. The callers in this file test the result and leave out the
// text, so a panel without fonts still draws its pictures.
CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// A picture name built from data (a tag of the country table) is used only
// when the file service would accept it; otherwise the picture is the
// stand-in every missing picture gets.
const char* CheckedPicture(const char* file)
{
    if (file && IsSafeGamePath(file))
        return file;
    // A null name is logged as an empty string, because passing null to %s is undefined.
    scenarioPanelLog.error("picture name \"%s\" refused: not a game path", file ? file : "");
    return kNoPicture;
}

// Folds "no session object" and "not connected" into one null result, so callers need a single
// test.
CDirectPlay* ConnectedSession()
{
    CDirectPlay* dp = CNetwork::pDP;
    return dp && dp->m_bConnected ? dp : nullptr;
}

// The slot of another player who holds `country`, -1 when none.
int OtherPlayerOf(const CDirectPlay& dp, CGXCountryID country)
{
    // Bounded by both the player count and kSessionSlots, so a count above the slot limit does not
    // carry the index past it. The local slot is skipped: a player's own country does not count as
    // taken.
    for (int slot = 0; slot < dp.m_nPlayers && slot < kSessionSlots; ++slot)
        if (slot != dp.m_nLocalSlot && dp.m_Players[slot].country == country)
            return slot;
    return -1;
}

// Valid ids run from 1 to kSlots - 1. MayChange uses this on ids that arrive in an event, before
// they are looked up anywhere.
bool IsCountrySlot(CGXCountryID id) { return id > 0 && id < CGXCountry::kSlots; }

}  // namespace

// ------------------------------------------------------------ shields

int CFEShieldButton::LagDotsFrame(int32_t lag)
{
    // Each band includes its upper bound: a lag of 20 gives frame 4, 21 gives 3, 100 gives 0 and
    // 101 gives kLagging. A negative lag falls in the best band. The tests depend on their order,
    // since each one assumes the earlier ones failed.
    if (lag > 100)
        return kLagging;
    if (lag <= 20)
        return 4;
    if (lag <= 40)
        return 3;
    if (lag <= 60)
        return 2;
    if (lag <= 80)
        return 1;
    return 0;
}

// The 72-pixel cycle has three bands of 24 pixels, the same step MakeShield uses between small
// shields, so neighbours of equal width fall in successive bands. Centres 218, 242 and 266 leave
// remainders 2, 26 and 50 and get drops 12, 24 and 0.
int CFEShieldButton::NameStagger(int centreX)
{
    // A C++ remainder takes the sign of the dividend, so the second step brings it into 0 to 71.
    // For a centre of -10 the first remainder is -10, and the result is 62.
    const int r = ((centreX % 72) + 72) % 72;
    if (r < 24)
        return 12;
    if (r < 48)
        return 24;
    return 0;
}

// A single greedy pass that remembers only the right edge of the last name in each row, so the
// names must come ordered from left to right. A name 140 wide centred at 218 fills row 12 up to
// 288. A name 20 wide centred at 290 starts at 280 and would stagger to 12, but 288 + 4 lies past
// its start, so it moves to row 24 if that row ends at 276 or before.
std::vector<int> CFEShieldButton::NameDrops(const std::vector<NameSpan>& names)
{
    // Room between two names of a row: a blank of the font.
    constexpr int kGap = 4;
    // The order of preference when the staggered row is occupied. Row 36 is one NameStagger does
    // not give, so it is used only as overflow.
    constexpr int kRows[] = {12, 24, 0, 36};
    std::map<int, int> rowEnd;  // drop -> right edge of the row's last name
    std::vector<int> drops;
    drops.reserve(names.size());
    for (const NameSpan& n : names) {
        const int left = n.centre - n.width / 2;
        auto clear = [&](int drop) {
            // A row without an entry holds no name yet and is clear, whatever the position.
            const auto it = rowEnd.find(drop);
            return it == rowEnd.end() || it->second + kGap <= left;
        };
        int drop = NameStagger(n.centre);
        if (!clear(drop)) {
            int earliest = kRows[0];
            drop = -1;
            for (int row : kRows) {
                if (clear(row)) {
                    drop = row;
                    break;
                }
                // Reached only for rows that are not clear, which therefore have an entry. Row 12
                // comes first in the list, so the initial value of earliest has one too, and
                // operator[] adds no false zero edge here.
                if (rowEnd[row] < rowEnd[earliest])
                    earliest = row;
            }
            if (drop < 0)
                drop = earliest;
        }
        // The edge is counted from left, not from the centre, so an odd width loses no pixel to
        // the halving: centre 50 and width 21 give left 40 and edge 61.
        rowEnd[drop] = left + n.width;
        drops.push_back(drop);
    }
    return drops;
}

CFEShieldButton::CFEShieldButton(const char* bitmap, CGXCountryID country)
    : CGXBtn(CheckedPicture(bitmap), 0, -1), m_nCountry(country)
{
    m_bGreyed = 0;
    m_pDots = new CSprite(kDotsFile);
    m_pDots->SetTotalFrames(kDotFrames);
}

CFEShieldButton::~CFEShieldButton() { delete m_pDots; }

const char* CFEShieldButton::GetCountryName() const { return CCountryDB::IDToName(m_nCountry); }

int CFEShieldButton::OtherPlayerSlot() const
{
    const CDirectPlay* dp = ConnectedSession();
    return dp ? OtherPlayerOf(*dp, m_nCountry) : -1;
}

// Works out the enabled state afresh on each call, first from m_bGreyed and then from the session,
// and only then lets the base class draw the picture. The lag display and the name are printed
// straight to the back buffer.
int CFEShieldButton::Draw(CGXDrawType type)
{
    if (m_bGreyed)
        ShowButtonDisabled(this);
    else
        Enable();
    const CPoint at = GetPosition();
    const int centre = at.x + GetWidth() / 2;
    const int top = at.y;
    // Reset first, so a shield whose holder has left no longer reports the lag of an earlier
    // frame.
    m_nShownLag = kNoLagShown;
    const int slot = OtherPlayerSlot();
    if (slot >= 0) {
        // Has to follow the greyed test above, because the Enable there would undo it.
        ShowButtonDisabled(this);
        // pDP can be used without a test: OtherPlayerSlot gives a slot of 0 or more only when a
        // connected session exists.
        const int frame = LagDotsFrame(CNetwork::pDP->m_Players[slot].lag);
        if (frame == kLagging) {
            m_nShownLag = kLagging;
            if (CFont* font = Font(kNameFont); font && CVideo::pBackBuffer)
                font->PrintDropCenter("Lagging", centre, top - 12, CVideo::pBackBuffer, CVideo::TrueToHigh(255, 0, 0),
                                      nullptr);
        } else {
            const int dots = frame + 1;
            m_nShownLag = dots;
            m_pDots->SetFrame(frame);
            const int w = m_pDots->GetWidth();
            // Centres the whole row of dots. With 3 dots of 8 pixels around centre 100, they start
            // at 88, 96 and 104 and the row ends at 112.
            for (int i = 0; i < dots; ++i)
                DrawSprite(m_pDots, centre - dots * w / 2 + i * w, top - 12);
        }
    }
    SetDestinationImage(CVideo::pBackBuffer);
    if (CVideo::pBackBuffer)
        CGXBtn::Draw(type);
    // The drop the panel worked out for the whole row wins; the plain stagger serves a shield that
    // was given none. Large shields ignore both and have their names directly below the picture.
    const int drop = m_nNameDrop != kNoDrop ? m_nNameDrop : NameStagger(centre);
    m_nNameY = at.y + GetHeight() + (m_bSmall ? drop : 0);
    if (CFont* font = Font(kNameFont); font && CVideo::pBackBuffer) {
        const unsigned short colour = isDown() ? CVideo::TrueToHigh(255, 255, 0) : CVideo::TrueToHigh(255, 255, 255);
        font->PrintDropCenter(GetCountryName(), centre, m_nNameY, CVideo::pBackBuffer, colour, nullptr);
    }
    return 0;
}

// ------------------------------------------------------------ menu rows

CGXNewCountryEntry::CGXNewCountryEntry(CGXCountryID country) : m_nCountry(country)
{
    m_pName = CCountryDB::IDToName(country);
    m_pShield = new CSprite(CheckedPicture(CGXCountry::GetShieldName(country)));
    m_pShield->SetTotalFrames(kShieldFrames);
    m_pShield->SetFrame(0);
    m_pShield->SetLocalPalette(CPalette::FindPalette(kShieldPalette));
    selectable = 1;
}

CGXNewCountryEntry::~CGXNewCountryEntry() { delete m_pShield; }

int CGXNewCountryEntry::GetHeight() { return m_pShield->GetHeight(); }

// The left and top edges are inside, the right and bottom edges outside, so a point on the border
// between two stacked rows belongs to one of them only. The width is the fixed kWidth, not that of
// the printed name.
bool CGXNewCountryEntry::Within(int px, int py)
{
    return px >= x && px < x + GetWidth() && py >= y && py < y + GetHeight();
}

int CGXNewCountryEntry::Draw(CGXDrawType)
{
    DrawSprite(m_pShield, x, y);
    CFont* font = Font(kMenuFont);
    // The shield is already drawn by now, so without a font the row shows just its picture.
    if (!font || !CVideo::pBackBuffer)
        return 0;
    const unsigned short colour =
        IsHighlighted() ? CVideo::TrueToHigh(255, 189, 0) : CVideo::TrueToHigh(255, 255, 255);
    font->PrintDrop(m_pName ? m_pName : "", x + m_pShield->GetWidth() + 10, y + 10, CVideo::pBackBuffer, colour,
                    nullptr);
    return 0;
}

// ------------------------------------------------------------ change menu

CGXCountryChangeMenu::CGXCountryChangeMenu(CGXCountryID current, CGXCountryList& selectable,
                                           CFrontendScenario* panel)
    : m_nCurrent(current), m_pPanel(panel)
{
    m_pPlate = new CSprite(kPlateFile);
    // The list is 80 pixels narrower and 60 lower than the plate: a plate of 300 by 400 gives a
    // list of 220 by 340. A plate too small for that margin gives a size of 1 instead of zero or a
    // negative number.
    const int w = m_pPlate->GetWidth() > 80 ? m_pPlate->GetWidth() - 80 : 1;
    const int h = m_pPlate->GetHeight() > 60 ? m_pPlate->GetHeight() - 60 : 1;
    m_pListBox = new CNewListBox(w, h, LISTBOX_MENU, 0);
    m_pListBox->SetDestinationImage(CVideo::pBackBuffer);
    // Placed where it is drawn, so that it takes clicks before its first draw.
    m_pListBox->MoveTo(440 - m_pPlate->GetWidth() / 2, 140);
    // The current country stands on a shield when the panel opens the menu, so the loop below
    // leaves it out and it is not listed twice. Choosing this row posts a change of the country to
    // itself, which MayChange accepts.
    m_pListBox->Append(new CGXNewCountryEntry(current));
    for (auto it = selectable.Begin(); !it.IsEnd(); it = it.Next())
        if (!panel || !panel->IsCountryOnShield(*it))
            m_pListBox->Append(new CGXNewCountryEntry(*it));
}

CGXCountryChangeMenu::~CGXCountryChangeMenu()
{
    delete m_pListBox;
    delete m_pPlate;
}

int CGXCountryChangeMenu::Update(CGXEvent* event)
{
    const int answer = m_pListBox->Update(event);
    // The list box handles the event first, then its selection is looked at. A dynamic_cast of a
    // null pointer gives null, so with nothing selected the list's own answer is returned.
    auto* row = dynamic_cast<CGXNewCountryEntry*>(m_pListBox->selected);
    if (!row)
        return answer;
    auto* change = new CGXTwoCountryEvent(_CGXEVT_FRONTEND_COUNTRY_CHANGE_, ALLID);
    // country1 is the new country and country2 the one being replaced. CFrontendScenario::Update
    // hands them to ChangeCountry in that order, so the two places must agree.
    change->GetData()->country1 = row->m_nCountry;
    change->GetData()->country2 = m_nCurrent;
    PostGlobalEvent(change);
    return 1;
}

int CGXCountryChangeMenu::Draw(CGXDrawType type)
{
    // The plate is centred on x 400 and the list starts 40 pixels inside its left edge and 28
    // below its top. The constructor uses the same list position, and the two must stay equal or
    // clicks made before the first draw would miss the rows.
    const int w = m_pPlate->GetWidth();
    DrawSprite(m_pPlate, 400 - w / 2, 112);
    m_pListBox->SetDestinationImage(CVideo::pBackBuffer);
    m_pListBox->MoveTo(440 - w / 2, 140);
    m_pListBox->Draw(type);
    return 0;
}

// ------------------------------------------------------------ the panel

CFrontendScenario::CFrontendScenario(const char* scenario)
{
    // An entry stays 0 until ChangeCountry writes a replacement into it, so a nonzero entry marks
    // a shield whose country was changed.
    for (int32_t& c : _CurrentCountries)
        c = 0;
    // A null scenario becomes an empty name, so m_pName is a valid string from here on.
    const size_t n = scenario ? std::strlen(scenario) : 0;
    m_pName = new char[n + 1];
    if (n)
        std::memcpy(m_pName, scenario, n);
    m_pName[n] = '\0';

    char file[kFileNameSize];
    // snprintf returns the length the full name needs, so 512 or more means it was cut. A cut name
    // could match some other file, so it is not opened; the error text makes Failed() true and the
    // panel stays without shields.
    if (std::snprintf(file, sizeof file, "%s.gxg", m_pName) >= static_cast<int>(sizeof file))
        std::snprintf(m_szError, sizeof m_szError, "Couldn't open file:%s.gxg (the name is too long)\n", m_pName);
    else
        CheckForCountries(file);

    m_nSelected = -1;
    m_pFlare = new CSprite(kFlareFile);
    m_pFlare->SetTotalFrames(kFlareFrames);
    m_pFlare->RLEEncond();
    // The flare is marked for alpha blending and the shadow below for multiplying, which darkens
    // what lies under it. Either picture may be absent, hence the tests.
    if (CImageNode* picture = m_pFlare->GetImage())
        picture->type = IMAGE_ALPHA;
    m_pShadow = new CSprite(kShadowFile);
    m_pShadow->RLEEncond();
    if (CImageNode* picture = m_pShadow->GetImage())
        picture->type = IMAGE_MULTIPLY;
    // SmallShields depends on m_nCount, so this has to come after CheckForCountries. The tenth
    // country is the first to switch the size.
    if (SmallShields()) {
        m_pFlare->scaleShift = 1;
        m_pShadow->scaleShift = 1;
    }
    // m_pInfo is null after a failed read, and a header not marked as saved leaves the settings
    // alone.
    if (m_pInfo && m_pInfo->m_bSaved)
        InitSettings();
}

CFrontendScenario::~CFrontendScenario()
{
    // m_pInfo is not deleted here, because the header stays the game's current one after the panel
    // is gone.
    DeleteShields();
    delete m_pChangeMenu;
    delete m_pFlare;
    delete m_pShadow;
    delete m_pParser;
    delete[] m_pName;
}

void CFrontendScenario::DeleteShields()
{
    // Taken by reference so that the array entry itself becomes null. CheckForCountries can fail
    // after this call, and the destructor would otherwise delete the same shields again.
    for (CFEShieldButton*& s : m_pShields) {
        delete s;
        s = nullptr;
    }
}

// Works in three stages: drop everything made from the previous file, parse the header inside the
// try block, and build the shields only after the header has passed every check.
int CFrontendScenario::CheckForCountries(const char* file)
{
    if (gGameAssembly.ClearGameVariables)
        gGameAssembly.ClearGameVariables();
    delete m_pParser;
    m_pParser = nullptr;
    delete m_pChangeMenu;
    m_pChangeMenu = nullptr;
    DeleteShields();
    m_nCount = 0;
    m_nSelected = -1;
    m_pInfo = nullptr;
    m_szError[0] = '\0';
    if (gpSettings)
        gpSettings->ClearParseOptions();
    // Before the first game the game's readers are not installed yet.
    InstallGlobalReaders();

    // The reader's errors are fatal for a game file being loaded; here they
    // only mean that this file cannot be chosen, so they are caught and
    // kept for the page to show.
    try {
        // If the constructor throws, m_pParser still holds the null set above, so the delete in
        // the handler does nothing.
        m_pParser = new CGXParser(file, "r");
        CLexer* lexer = m_pParser->GetLexer();
        if (!lexer || lexer->peek()->type != TOK_HEADER)
            m_pParser->ParseError("game file does not begin with its header");
        if (m_pParser->ParseOnlyHeader() == -1)
            m_pParser->ParseError("game file ends inside its header");
        CGXScenarioInformation* info = gGlobal.m_pScenarioInfo;
        // The lines after each ParseError call rely on it leaving by an exception: info is used
        // next without another null test.
        if (!info)
            m_pParser->ParseError("game file has no header");
        // m_pShields has kMaxShields entries, so this check keeps the loop that fills it in
        // bounds: 32 countries pass, 33 do not. The number in the message is written out and has
        // to follow the constant.
        if (info->m_nCount > kMaxShields)
            m_pParser->ParseError("more than 32 selectable nations");
        // Assigned last, so an error at any earlier step leaves m_pInfo null.
        m_pInfo = info;
    } catch (const CFatalError& error) {
        std::snprintf(m_szError, sizeof m_szError, "%s", error.what());
        // Failed() only tests whether the text is empty, so an exception without a message would
        // otherwise pass for success.
        if (!m_szError[0])
            std::snprintf(m_szError, sizeof m_szError, "Couldn't read the header of %s\n", file);
        delete m_pParser;
        m_pParser = nullptr;
        // Whatever the header had read so far goes: no scenario is chosen.
        if (gGlobal.m_pScenarioInfo) {
            gGlobal.m_pScenarioInfo->Close();
            gGlobal.m_pScenarioInfo->m_Selectable.RemoveAll();
            delete gGlobal.m_pScenarioInfo;
            gGlobal.m_pScenarioInfo = nullptr;
        }
        // Cleared a second time, because the header may have set options before the error stopped
        // it.
        if (gpSettings)
            gpSettings->ClearParseOptions();
        scenarioPanelLog.error("%s", m_szError);
        return 0;
    }

    // The count must be set before the first MakeShield call, which reads it through SmallShields
    // to choose the picture and the spacing.
    m_nCount = m_pInfo->m_nCount;
    for (int i = 0; i < m_nCount; ++i) {
        m_pShields[i] = MakeShield(i, m_pInfo->m_OrderList[i]);
        _CurrentCountries[i] = 0;
    }
    return 1;
}

const char* CFrontendScenario::ShieldBitmap(bool small, CGXCountryID country, char* out, int size)
{
    // Without a usable buffer nothing is written. The result is the caller's own buffer, so the
    // call can stand directly as an argument, as in MakeShield.
    if (!out || size <= 0)
        return out;
    std::snprintf(out, static_cast<size_t>(size),
                  small ? "GFX/Map/Shields/small/smallshield_%s.bmp" : "GFX/Map/Shields/shield_%s.bmp",
                  CCountryDB::IDToTag(country));
    return out;
}

CFEShieldButton* CFrontendScenario::MakeShield(int i, CGXCountryID country) const
{
    const bool small = SmallShields();
    char bitmap[kFileNameSize];
    auto* shield = new CFEShieldButton(ShieldBitmap(small, country, bitmap, sizeof bitmap), country);
    shield->m_bSmall = small ? 1 : 0;
    // Large shields stand 64 pixels apart from x 246, so the ninth is at 758; small ones stand 24
    // apart from 206, so the tenth is at 422. The position depends only on the index and the size,
    // so a replacement lands exactly where the old shield was.
    shield->MoveTo(small ? 206 + i * 24 : 246 + i * 64, kShieldY);
    shield->SetLocalPalette(CPalette::FindPalette(kShieldPalette));
    // Latching: a chosen shield stays down.
    shield->popsUp = 0;
    return shield;
}

void CFrontendScenario::InitSettings()
{
    if (!m_pInfo || !gpSettings)
        return;
    // A saved game wrote its presets from these same words, so they go back
    // unconverted.
    static const int kWords[CGXScenarioInformation::kPresets] = {
        CSettings::kWordAiAggressive, CSettings::kWordDifficulty, CSettings::kWordGameSpeed,
        CSettings::kWordFogOfWar,     CSettings::kWordConqCapital, CSettings::kWordMissions,
        CSettings::kWordBaseVp,
    };
    // Position k ties a preset to its settings word, so kWords must keep the order of m_Preset. A
    // preset of -1 leaves the current setting as it is.
    for (int k = 0; k < CGXScenarioInformation::kPresets; ++k)
        if (m_pInfo->m_Preset[k] != -1)
            gpSettings->SetWord(kWords[k], m_pInfo->m_Preset[k]);
}

int CFrontendScenario::Update(CGXEvent* event)
{
    if (m_pChangeMenu) {
        const int answer = m_pChangeMenu->Update(event);
        if (answer != 1)
            return answer;
        // The menu is deleted here, after its Update has returned, and the 3 keeps the same event
        // from reaching the shield underneath.
        delete m_pChangeMenu;
        m_pChangeMenu = nullptr;
        return 3;
    }
    if (event && event->GetType() == _CGXEVT_FRONTEND_COUNTRY_CHANGE_) {
        // The size is checked before the cast, so event data that is too short is not read as two
        // countries. The event counts as consumed even when the change is refused.
        if (event->GetDataSize() >= sizeof(CGXTwoCountryEventData)) {
            const auto* d = static_cast<const CGXTwoCountryEventData*>(event->GetEventData());
            ChangeCountry(d->country1, d->country2);
        }
        return 3;
    }
    if (m_pFlare) {
        const int last = m_pFlare->totalFrames - 1;
        // The flare advances by one frame per call, not by elapsed time, and stands still while
        // the change menu is open. With 100 frames, last is 99 and the counter wraps on reaching
        // it.
        if (++m_nFlareFrame >= last)
            m_nFlareFrame = 0;
        m_pFlare->SetFrame(m_nFlareFrame);
    }
    return UpdateButtons(event);
}

int CFrontendScenario::UpdateButtons(CGXEvent* event)
{
    // Runs even without an event, so shields lock and unlock as other players choose while the
    // local player does nothing.
    if (const CDirectPlay* dp = ConnectedSession()) {
        for (int i = 0; i < m_nCount; ++i) {
            CFEShieldButton* shield = m_pShields[i];
            if (OtherPlayerOf(*dp, shield->m_nCountry) >= 0)
                ShowButtonDisabled(shield);
            else if (shield->disabled && dp->m_nPlayers > 1 && !shield->m_bGreyed)
                // Enabling an enabled shield would show its up frame on a
                // chosen (down) shield.
                shield->Enable();
        }
    }
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    for (int i = 0; i < m_nCount; ++i) {
        CFEShieldButton* shield = m_pShields[i];
        // A disabled shield can be neither chosen nor replaced through the menu.
        if (shield->disabled)
            continue;
        if (type == _CGXEVT_MOUSERBUP_ && CGXGame::IsHost()) {
            const auto* d = static_cast<const CGXInputEventData*>(event->GetEventData());
            if (shield->Within(d->x, d->y)) {
                // Update comes here only when no menu is open, but this method is public and may
                // be called directly, so an open menu is released first.
                delete m_pChangeMenu;
                m_pChangeMenu = new CGXCountryChangeMenu(shield->m_nCountry, m_pInfo->m_Selectable, this);
                return 3;
            }
        }
        if (shield->Update(event)) {
            if (shield->isDown()) {
                // Makes the latching shields act as a group with one choice: pressing one raises
                // the other enabled ones. A shield that took the event but is not down clears the
                // selection instead.
                for (int k = 0; k < m_nCount; ++k)
                    if (k != i && !m_pShields[k]->disabled)
                        m_pShields[k]->Up();
                m_nSelected = i;
            } else {
                m_nSelected = -1;
            }
            return 3;
        }
    }
    return 0;
}

int CFrontendScenario::Draw(CGXDrawType type)
{
    // The names are laid out afresh each frame: a shield's country may have
    // been changed from the menu.
    if (SmallShields())
        if (CFont* font = Font(kNameFont)) {
            std::vector<CFEShieldButton::NameSpan> names;
            // Index order is also left-to-right order on the page, which NameDrops requires.
            for (int i = 0; i < m_nCount; ++i) {
                CFEShieldButton* s = m_pShields[i];
                const char* name = s->GetCountryName();
                names.push_back({s->GetPosition().x + s->GetWidth() / 2, font->Length(name ? name : "")});
            }
            const std::vector<int> drops = CFEShieldButton::NameDrops(names);
            for (int i = 0; i < m_nCount; ++i)
                m_pShields[i]->m_nNameDrop = drops[static_cast<size_t>(i)];
        }
    for (int i = 0; i < m_nCount; ++i) {
        // The chosen shield is drawn after the others, because its flare starts 34 pixels above
        // and to the left of it and would otherwise be covered by its neighbours.
        if (i == m_nSelected)
            continue;
        const CPoint at = m_pShields[i]->GetPosition();
        DrawSprite(m_pShadow, at.x, at.y - 4);
        m_pShields[i]->Draw(type);
    }
    if (m_nSelected >= 0 && m_nSelected < m_nCount) {
        CFEShieldButton* shield = m_pShields[m_nSelected];
        if (!SmallShields()) {
            const CPoint at = shield->GetPosition();
            DrawSprite(m_pFlare, at.x - 34, at.y - 34);
        }
        shield->Draw(type);
    }
    // Drawn last so that the menu lies over the shields.
    if (m_pChangeMenu)
        m_pChangeMenu->Draw(type);
    return 0;
}

void CFrontendScenario::SetSelected(int country)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pShields[i]->m_nCountry == country) {
            m_pShields[i]->Down();
            m_nSelected = i;
            return;
        }
    for (int i = 0; i < m_nCount; ++i)
        if (!m_pShields[i]->disabled)
            m_pShields[i]->Up();
    m_nSelected = -1;
}

void CFrontendScenario::SetDisabled(int index, bool greyed)
{
    // Only records the flag; the shield's enabled state follows at its next Draw. An index out of
    // range is ignored.
    if (index >= 0 && index < m_nCount)
        m_pShields[index]->m_bGreyed = greyed ? 1 : 0;
}

int CFrontendScenario::IsCountryOnShield(CGXCountryID country) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pShields[i]->m_nCountry == country)
            return 1;
    return 0;
}

bool CFrontendScenario::MayChange(CGXCountryID newCountry, CGXCountryID oldCountry) const
{
    if (!m_pInfo || !IsCountrySlot(newCountry) || !IsCountrySlot(oldCountry) || !IsCountryOnShield(oldCountry))
        return false;
    // Must come before the last test, which would refuse the same country because it is on a
    // shield already.
    if (newCountry == oldCountry)
        return true;
    // What the change menu offers: a country the scenario allows that no
    // shield shows yet.
    return m_pInfo->m_Selectable.Contains(newCountry) && !IsCountryOnShield(newCountry);
}

void CFrontendScenario::ChangeCountry(CGXCountryID newCountry, CGXCountryID oldCountry)
{
    if (!MayChange(newCountry, oldCountry)) {
        scenarioPanelLog.error("country change %d -> %d refused: not a change the scenario offers", oldCountry,
                               newCountry);
        return;
    }
    // MayChange has confirmed that m_pInfo is set. The header is changed before the shields, so
    // the panel does not show a country the header lacks.
    m_pInfo->ChangeCountry(newCountry, oldCountry);
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pShields[i]->m_nCountry != oldCountry)
            continue;
        // The replacement is a new button that has not been pressed, so a selection kept on this
        // index would no longer match its state.
        if (m_nSelected == i)
            m_nSelected = -1;
        delete m_pShields[i];
        m_pShields[i] = MakeShield(i, newCountry);
        _CurrentCountries[i] = newCountry;
    }
}
