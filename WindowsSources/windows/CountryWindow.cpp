/*
 * Shows a country's rank, ruler, stability, technology and culture, lets the player leaf through
 * countries whose capital is known to him, and leads from his own country to the religion,
 * domestic and vassal states. InitState, ShowCountry and the arrows all go through SetCountry,
 * which prints the figures into the window's own picture and records the country in the player's
 * shownCountry. Draw merely lays the sprites over that picture, so a figure that changes later
 * shows only after the next SetCountry.
 */
#include "windows/CountryWindow.h"

#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/Monarch.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Technology.h"

namespace {

constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr int kEscape = 14;
// SetCountry shows the provinces gained for the first type, the mission percentage for the second
// and m_fVP for any other.
constexpr int kGameTypeProvinces = 2, kGameTypeMissions = 3;

unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }

// The country of a slot, or null.
CGXCountry* SlotCountry(int id) { return id > 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr; }

}  // namespace

// shownCountry is set in any case, even to null. The window is touched only if it exists, is a
// CCountryWindow and there is a country to show.
void CGXPlayer::ShowCountry(CGXCountry* shown)
{
    shownCountry = shown;
    if (auto* window = dynamic_cast<CCountryWindow*>(GetWindow(STATE_COUNTRY)); window && shown)
        window->SetCountry(shown);
}

// The window owns all that is created here, and the destructor deletes it. shield gets no picture
// yet, because its file depends on the country; SetCountry loads it and so has to run before the
// first Draw.
CCountryWindow::CCountryWindow(CGXPlayer* owner) : CInformationWindow(owner, "GFX/Interface/iw_Country.bmp")
{
    backButton = new CGXBackButton(TextStrings.GetString("BACK"), InterfaceFont(kBold), 0);
    backButton->shortcut = kEscape;
    nextArrow = new CGXBtn("GFX/Interface/reorganisation/btn_pil_right.bmp", 0, 0);
    previousArrow = new CGXBtn("GFX/Interface/reorganisation/btn_pil_left.bmp", 0, 0);
    religionButton = new CGXBtn("GFX/Interface/btn_religion_shield.bmp", 0, 0);
    domesticButton = new CGXBtn("GFX/Interface/btn_religion_shield.bmp", 0, 0);
    for (CGXBtn* b : {religionButton, domesticButton})
        b->SetLocalPalette(CPalette::FindPalette("piwbg_palette.bmp"));
    vassalButton = CaptionButton(TextStrings.GetString("COW_VASSAL"), kBold, 0).release();
    religionMark = new CSprite("GFX/Interface/religions.bmp");
    religionMark->SetTotalFrames(11);
    const char* iconFiles[4] = {"GFX/Interface/icon_diplomatic.bmp", "GFX/Interface/icon_admin.bmp",
                                "GFX/Interface/icon_military.bmp", "GFX/Interface/icon_vp.bmp"};
    // The index ties an icon to its use elsewhere: 0 to 2 go with GetDIP, GetADM and GetMIL, 3
    // with the score. Place and both rollovers rely on this order.
    for (int i = 0; i < 4; ++i)
        icons[i] = new CSprite(iconFiles[i]);
    ornaments[0] = new CSprite("GFX/Interface/vassal_left.bmp");
    ornaments[1] = new CSprite("GFX/Interface/vassal_right.bmp");
    shield = new CSprite();
}

CCountryWindow::~CCountryWindow()
{
    delete backButton;
    delete nextArrow;
    delete previousArrow;
    delete religionButton;
    delete domesticButton;
    delete vassalButton;
    delete religionMark;
    for (CSprite* s : icons)
        delete s;
    for (CSprite* s : ornaments)
        delete s;
    delete shield;
}

// Each entry starts with the player's own country, so a country set by ShowCountry before this
// call is replaced.
void CCountryWindow::InitState()
{
    SetCountry(player);
    Place();
}

// Positions are the window's corner plus fixed offsets. The ornaments depend on the vassal
// button's width: at 80 pixels it starts at 112 - 40 = 72, the right ornament at 72 + 80 = 152,
// and the left one ends at 72.
void CCountryWindow::Place()
{
    const CPoint at = GetPosition();
    backButton->MoveTo(at.x + 112 - backButton->GetWidth() / 2, at.y + 319);
    previousArrow->MoveTo(at.x + 54, at.y + 319);
    nextArrow->MoveTo(at.x + 156, at.y + 319);
    const int vx = at.x + 112 - vassalButton->GetWidth() / 2;
    vassalButton->MoveTo(vx, at.y + 117);
    ornaments[0]->MoveTo(vx - ornaments[0]->GetWidth(), at.y + 115);
    ornaments[1]->MoveTo(vx + vassalButton->GetWidth(), at.y + 115);
    icons[0]->MoveTo(at.x + 42, at.y + 181);
    icons[1]->MoveTo(at.x + 94, at.y + 181);
    icons[2]->MoveTo(at.x + 146, at.y + 181);
    icons[3]->MoveTo(at.x + 54, at.y + 47);
    religionButton->MoveTo(at.x + 162, at.y + 54);
    domesticButton->MoveTo(at.x + 22, at.y + 54);
    religionMark->MoveTo(at.x + 172, at.y + 61);
    shield->MoveTo(at.x + 28, at.y + 63);
}

// Starts at 1 and grows with the countries that are ahead. The comparisons are strict, so equals
// share a rank: by m_fVP, scores of 50, 40, 40 and 30 give 1, 2, 2 and 4. Without a country the
// answer is 1.
int CCountryWindow::Rank() const
{
    if (!country)
        return 1;
    int rank = 1;
    for (int id = 0; id < CGXCountry::kSlots; ++id) {
        const CGXCountry* other = CGXCountry::_pCountry[id];
        if (!other || other == country)
            continue;
        switch (CGXGame::_nGameType) {
        case kGameTypeProvinces:
            rank += other->m_nProvincesGained > country->m_nProvincesGained ? 1 : 0;
            rank += other->m_fMissionPercentage > country->m_fMissionPercentage ? 1 : 0;
            break;
        case kGameTypeMissions:
            rank += other->m_fMissionPercentage > country->m_fMissionPercentage ? 1 : 0;
            break;
        default:
            rank += other->m_fVP > country->m_fVP ? 1 : 0;
            break;
        }
    }
    return rank;
}

// Gives the monarch's name, followed by the minister's in brackets while the minister is valid for
// that monarch. A null name is printed as empty text. The result lies in monarchLine and lasts
// until the next call.
const char* CCountryWindow::MonarchLine()
{
    if (!country) {
        monarchLine[0] = '\0';
        return monarchLine;
    }
    const char* monarch = country->GetMonarchName();
    if (country->m_pMonarch && country->m_minister.IsValid(country->m_pMonarch))
        std::snprintf(monarchLine, sizeof monarchLine, "%s (%s)", monarch ? monarch : "", country->m_minister.name);
    else
        std::snprintf(monarchLine, sizeof monarchLine, "%s", monarch ? monarch : "");
    return monarchLine;
}

// Zero counts as positive: 2 gives +2, 0 gives +0, and -1 keeps the sign that the number brings
// along.
void CCountryWindow::StabilityText(char* out, int size, int stability)
{
    std::snprintf(out, static_cast<size_t>(size), "%s%d", stability >= 0 ? "+" : "", stability);
}

// With a maximum level of 11, a current level of 4 gives 4 and one of 12 gives 10. The outer max
// keeps the result at 0 or above even if the maximum is 0.
void CCountryWindow::TechnologyText(char* out, int size, const CGXTechnology& technology)
{
    // The level whose name the technology shows (its last one past the top).
    const int level = std::max(0, std::min(technology.GetCurrentLevel(), technology.GetMaxLevel() - 1));
    std::snprintf(out, static_cast<size_t>(size), "%d", level);
}

// Null changes nothing, so the window keeps its last country.
void CCountryWindow::SetCountry(CGXCountry* shown)
{
    if (!shown)
        return;
    country = shown;
    if (player)
        player->shownCountry = shown;
    religionMark->SetFrame(static_cast<int>(shown->GetReligion()));
    if (player)
        player->SetHeader(shown->GetName(), TextStrings.GetString("HEAD_CIW"));
    // What the window shows changes only here: it is printed once into a
    // fresh copy of the picture.
    AllocateBitmap("GFX/Interface/iw_country.bmp");
    Individualize();
    CImage* picture = GetImage();
    // marks has to aim at the new picture before the ShowPlupps calls at the end.
    if (marks)
        marks->SetDestinationImage(picture);
    // The shield's file differs by country, so its frames and palette are set again after each
    // load.
    shield->AllocateBitmap(CGXCountry::GetSmallShieldName(shown->GetCountryID()));
    shield->SetTotalFrames(4);
    shield->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    const CPoint at = GetPosition();
    shield->MoveTo(at.x + 28, at.y + 63);
    icons[3]->MoveTo(at.x + 54, at.y + 47);
    // Header, religion mark and shield are already up to date here; without a picture or one of
    // the fonts only the printing is left out.
    if (!picture)
        return;
    CFont* large = InterfaceFont(kLarge);
    CFont* bold = InterfaceFont(kBold);
    CFont* plain = InterfaceFont(kPlain);
    if (!large || !bold || !plain)
        return;
    char text[128];
    // From here on positions count from the picture's own corner, so the window's position is not
    // added as it is for the shield above.
    large->PrintDropCenter(shown->GetName(), 112, 13, picture, Gold());
    // Rank compares against the country member, which therefore had to be set before this point.
    std::snprintf(text, sizeof text, "#%d", Rank());
    plain->PrintDropCenter(text, 112, 61, picture, White());
    // The casts cut off fractions: a score of 12.9 is shown as 12.
    if (CGXGame::_nGameType == kGameTypeProvinces)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(shown->m_nProvincesGained));
    else if (CGXGame::_nGameType == kGameTypeMissions)
        std::snprintf(text, sizeof text, "%d\\%%", static_cast<int>(shown->m_fMissionPercentage));
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(shown->m_fVP));
    bold->PrintDropCenter(text, 112, 94, picture, White());
    bold->PrintDropCenter(TextStrings.GetString(shown->IsEmperor() ? "COWEMP" : "COWMONARCH"), 112, 148, picture,
                          Gold());
    plain->PrintDropCenter(MonarchLine(), 112, 164, picture, White());
    plain->PrintDrop(TextStrings.GetString("COWSTABILITY"), 32, 231, picture, Gold());
    StabilityText(text, sizeof text, shown->GetStability());
    plain->PrintDropRight(text, 200, 231, picture, White());
    // The level's name repeats its caption ("Land technology 4" beside
    // "Land technology") and the two do not fit in one row: the caption is
    // followed by the level the name counts, as stability by its value.
    plain->PrintDrop(TextStrings.GetString("COWLAND"), 32, 245, picture, Gold());
    TechnologyText(text, sizeof text, shown->GetLandTech());
    plain->PrintDropRight(text, 200, 245, picture, White());
    plain->PrintDrop(TextStrings.GetString("COWNAVAL"), 32, 259, picture, Gold());
    TechnologyText(text, sizeof text, shown->GetNavalTech());
    plain->PrintDropRight(text, 200, 259, picture, White());
    plain->PrintDropCenter(TextStrings.GetString("COWCULTURE"), 112, 283, picture, Gold());
    plain->PrintDropCenter(shown->m_pCulture ? shown->m_pCulture->GetCultures() : "", 112, 297, picture, White());
    // The three values follow the order of icons 0 to 2, left to right.
    ShowPlupps(CPoint(58, 211), static_cast<float>(shown->GetDIP()), 9.0f, 0, true);
    ShowPlupps(CPoint(GetWidth() / 2, 211), static_cast<float>(shown->GetADM()), 9.0f, 1, true);
    ShowPlupps(CPoint(168, 211), static_cast<float>(shown->GetMIL()), 9.0f, 2, true);
}

// Walks the country ids from the shown one in the direction of step, +1 or -1, and shows the first
// that qualifies.
void CCountryWindow::NextCountry(int step)
{
    if (!country || !player)
        return;
    int id = country->GetCountryID();
    // Every slot is looked at once at most: without another country that
    // qualifies the window stays where it is.
    for (int tries = 0; tries < CGXCountry::kSlots; ++tries) {
        id += step;
        // The ids form a ring from 1 to 339: a step up from 339 gives 340 and so 1, a step down
        // from 1 gives 0 and so 339.
        if (id <= 0)
            id = 339;
        else if (id >= 340)
            id = 1;
        CGXCountry* candidate = SlotCountry(id);
        if (!candidate || !CGXCountry::IsRealCountry(id))
            continue;
        // A country can be shown only if the player has discovered its capital; one whose capital
        // is no valid province is passed over.
        CProvince* capital = CGXPlayer::ProvinceAt(candidate->m_nCapital);
        if (!capital || !capital->discoveredBy[player->GetCountryID()])
            continue;
        SetCountry(candidate);
        return;
    }
}

// Offers the event to one button. At 0 stop stays as it was and the caller may ask the next
// button; any other answer sets stop. An enabled button that fired also switches the state and
// answers 3.
int CCountryWindow::StateButton(CGXBtn* button, int state, CGXEvent* event, bool& stop)
{
    const int answer = button->Update(event);
    if (!answer)
        return 0;
    stop = true;
    if (button->fired && !button->disabled) {
        player->SwitchState(state);
        return 3;
    }
    return answer;
}

// The back button and the arrows come first, then the three state buttons, and the base window
// gets what none of them took.
int CCountryWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    int taken = backButton->Update(event);
    if (taken && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return taken;
    }
    if (!taken) {
        taken = nextArrow->Update(event);
        if (taken && nextArrow->fired)
            NextCountry(+1);
        if (!taken) {
            taken = previousArrow->Update(event);
            if (taken && previousArrow->fired)
                NextCountry(-1);
        }
    }
    // This comes after the arrows, so a country just changed by them already decides which buttons
    // are enabled. The cast gives the braced list a single element type, which the loop needs.
    for (CGXBtn* b : {religionButton, domesticButton, static_cast<CGXBtn*>(vassalButton)})
        b->Enable();
    if (!player->CanLiberateVassals())
        vassalButton->Disable();
    // The three state buttons act on the player's own realm and are therefore disabled while
    // another country is shown.
    if (country != player)
        for (CGXBtn* b : {religionButton, domesticButton, static_cast<CGXBtn*>(vassalButton)})
            b->Disable();
    if (!taken) {
        bool stop = false;
        const int states[3] = {STATE_RELIGION, STATE_DOMESTIC, STATE_VASSAL};
        CGXBtn* buttons[3] = {religionButton, domesticButton, vassalButton};
        // Stops at the first button that takes the event, so one event cannot switch the state
        // twice.
        for (int i = 0; i < 3 && !stop; ++i) {
            const int answer = StateButton(buttons[i], states[i], event, stop);
            if (stop)
                return answer;
        }
    }
    return taken ? taken : CInformationWindow::Update(event);
}

void CCountryWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

int CCountryWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    // Later sprites cover earlier ones: the religion mark lies on the religion button and the
    // shield on the domestic button, so each has to follow its button.
    CSprite* order[] = {religionButton, domesticButton, previousArrow, nextArrow, icons[0], icons[1],
                        icons[2],       religionMark,   shield,        vassalButton, ornaments[0], ornaments[1]};
    for (CSprite* s : order) {
        s->SetDestinationImage(back);
        s->Draw(type);
    }
    return 0;
}

char* CCountryWindow::GetInstantRollover(int x, int y)
{
    if (!player || !country)
        return nullptr;
    const char* key = nullptr;
    if (vassalButton->Within(x, y))
        key = player->CanLiberateVassals() ? "COW_VASSAL1_IRO" : "COW_VASSAL2_IRO";
    else if (icons[0]->Within(x, y))
        key = "COWROLLDIP1";
    else if (icons[1]->Within(x, y))
        key = "COWROLLADM1";
    else if (icons[2]->Within(x, y))
        key = "COWROLLMIL1";
    else if (icons[3]->Within(x, y))
        key = "COWROLLVP";
    else if (religionMark->Within(x, y)) {
        // The religion's name comes ready-made and not as a text key, so this branch fills the
        // buffer itself and returns.
        std::snprintf(rollover, sizeof rollover, "%s", CGXReligion::GetName(country->GetReligion()));
        return rollover;
    } else if (domesticButton->Within(x, y))
        key = "COWROLLDOM";
    else if (nextArrow->Within(x, y))
        key = "COWROLLNEXT";
    else if (previousArrow->Within(x, y))
        key = "COWROLLPREV";
    if (!key)
        return nullptr;
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(key));
    return rollover;
}

// Only the first three icons have a longer text. The vassal button is ruled out at the start, and
// the score icon gets null. The text shares the rollover buffer with GetInstantRollover.
char* CCountryWindow::GetDelayedRollover(int x, int y)
{
    if (!player || !country || vassalButton->Within(x, y))
        return nullptr;
    const char* key = icons[0]->Within(x, y)   ? "COWROLLDIP2"
                      : icons[1]->Within(x, y) ? "COWROLLADM2"
                      : icons[2]->Within(x, y) ? "COWROLLMIL2"
                                               : nullptr;
    if (!key)
        return nullptr;
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(key));
    return rollover;
}
