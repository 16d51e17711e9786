/*
 * Lets the player pick a religion to convert to, claim the defender's title and shift tolerance
 * between sliders that belong to the player object, not to the window. InitState rebuilds the
 * radio list, prints the captions into the window's picture, loads the country's tolerances into
 * the sliders and couples the visible ones; Update then offers events to the controls in turn.
 * EndState compares the sliders with the country's values and asks for a change only if they
 * differ enough. The two must come in pairs, as InitState pushes the map mode that EndState pops.
 */
#include "windows/ReligionWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Religion.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_religion.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr int kEscape = 14;
constexpr int kReligionMapMode = 7;

unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }

void DressButton(CGXBtn* b, const char* file)
{
    b->SetBitmap(file);
    b->SetTotalFrames(4);
    b->SetUpFrame();
}

// RowsFor, RowLabel and Follow all sort religions by these ranges, so a change here alters the
// rows shown, their labels and the tolerances copied.
bool Christian(int s) { return s >= 0 && s <= 4; }
bool Moslem(int s) { return s == 5 || s == 6; }

}  // namespace

CReligionWindow::CReligionWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    convertButton = CaptionButton(TextStrings.GetString("RELWCONVERT"), kBold, 0).release();
    closeButton = CaptionButton(TextStrings.GetString("RELWCLOSE"), kBold, kEscape).release();
    defenderButton = CaptionButton(TextStrings.GetString("RELWDEFEND"), kBold, 0).release();
    coupled.total = 0.0f;
    for (int i = 0; i < kReligions; ++i) {
        CSlider* s = SliderOf(i);
        if (!s)
            continue;
        s->minimum = -10.0f;
        s->maximum = 10.0f;
        s->value = 0.0f;
        s->step = 0.1f;
        s->SetBitmap("GFX/Interface/sprite_slider.bmp");
        DressButton(s->left, "GFX/empty.bmp");
        DressButton(s->right, "GFX/empty.bmp");
        // Dressing a button ends by setting its up frame, so the lock is read first and a locked
        // knob gets its disabled look back afterwards.
        const bool locked = s->knob->IsLocked();
        DressButton(s->knob, "GFX/Interface/button area/btn_slider.bmp");
        if (locked)
            s->knob->SetDisableFrame();
    }
}

// The sliders are left alone, being the player's. The radio list is still null if the window was
// never opened, which delete accepts.
CReligionWindow::~CReligionWindow()
{
    delete convertButton;
    delete closeButton;
    delete defenderButton;
    delete religionList;
}

// Null without a player or for a number outside 0 to 10; loops up to kReligions that run after a
// check of the player can use the result directly.
CSlider* CReligionWindow::SliderOf(int religion) const
{
    return player && religion >= 0 && religion < kReligions ? &player->religionSliders[religion] : nullptr;
}

// The state religion is skipped in its group's list so that it has one row: s = 0 gives 0, 1, 3,
// 4, 5, while s = 2, which is in none of the lists, gives 2, 0, 1, 3, 4, 5.
std::vector<int> CReligionWindow::RowsFor(int s)
{
    std::vector<int> rows{s};
    const std::vector<int> others = Christian(s) ? std::vector<int>{0, 1, 3, 4, 5}
                                    : Moslem(s)  ? std::vector<int>{0, 3, 4, 5, 6}
                                                 : std::vector<int>{3, 5, 8, 9, 10};
    for (int i : others)
        if (i != s)
            rows.push_back(i);
    return rows;
}

// A row that stands for several religions bears a group name, in step with Follow: under s = 8,
// row 3 also sets 0, 1 and 4, and row 5 also sets 6.
const char* CReligionWindow::RowLabel(int s, int i)
{
    if (i == 5 && !Moslem(s))
        return TextStrings.GetString("MOSLEM");
    if (i == 3 && s >= 8 && s <= 10)
        return TextStrings.GetString("CHRISTIAN");
    return CGXReligion::GetName(i);
}

// Entries not assigned here, such as t[2], keep what the caller put in, so the array must be
// filled beforehand.
void CReligionWindow::Follow(int s, float t[kReligions])
{
    if (Christian(s)) {
        t[6] = t[5];
        t[8] = t[9] = t[10] = t[7];
    } else if (Moslem(s)) {
        t[1] = t[0];
        t[8] = t[9] = t[10] = t[7];
    } else {
        t[0] = t[1] = t[4] = t[3];
        t[6] = t[5];
    }
}

void CReligionWindow::InitState()
{
    if (!player)
        return;
    const int s = static_cast<int>(player->GetReligion());
    religionAtOpening = s;
    // The choices depend on the present religion and on what the country may convert to now, so
    // the list of the last opening is replaced.
    delete religionList;
    religionList = new CNewRadioButton;
    religionList->SetDestinationImage(CVideo::pBackBuffer);
    player->SetHeader(player->GetName(), TextStrings.GetString("HEAD_REL"));
    // The captions go into the picture itself and are not printed again by Draw, so the plain
    // background is set before any of them.
    SetBitmap(kBackground);
    Individualize();
    CImage* picture = GetImage();
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    auto print = [&](const char* text, int x, int y) {
        if (picture && plain)
            plain->PrintDrop(text ? text : "", x, y, picture, Gold());
    };
    auto printCentred = [&](CFont* font, const char* text, int y) {
        if (picture && font)
            font->PrintDropCenter(text ? text : "", GetWidth() / 2, y, picture, Gold());
    };
    const CPoint at = GetPosition();
    defenderButton->MoveTo(at.x + GetWidth() / 2 - defenderButton->GetWidth() / 2, at.y + 280);
    convertButton->MoveTo(at.x + 168 - convertButton->GetWidth() / 2, at.y + 319);
    closeButton->MoveTo(at.x + 60 - closeButton->GetWidth() / 2, at.y + 319);

    // Buttons are placed in screen coordinates, hence the window's position is added; the text
    // goes into the picture and uses coordinates within it.
    auto addChoice = [&](int religion, int y) {
        CGXMenuBtn* b = religionList->AddEntry("GFX/settings/btn_radio.bmp", religion);
        b->groupX = at.x + 22;
        b->groupY = at.y + y;
        b->MoveTo(b->groupX, b->groupY);
        print(CGXReligion::GetName(religion), 42, y + 1);
    };
    addChoice(s, 34);
    religionList->SetSelected(s);
    printCentred(plain, CGXReligion::GetName(s), 106);
    coupled.RemoveAll();
    shownRows.assign(1, s);
    coupled.Append(SliderOf(s));
    SliderOf(s)->MoveTo(at.x + 46, at.y + 120);
    const std::vector<int> rows = RowsFor(s);
    int choices = 0;
    // Hidden sliders are loaded too, because EndState reads all of them: one that nobody moves
    // hands back the country's own value and counts as no change, unless Follow overwrites it.
    for (int i = 0; i < kReligions; ++i) {
        CSlider* slider = SliderOf(i);
        slider->value = player->m_religion.tolerance[i];
        slider->Limit();
        slider->moving = 1;
        // The state religion already has its radio entry and its row, and must not reach the line
        // that moves sliders off the screen.
        if (i == s)
            continue;
        if (player->CanChangeReligionTo(i))
            addChoice(i, 51 + 17 * choices++);
        // Update and Draw still go through the hidden sliders, so this position is what keeps them
        // out of sight and reach.
        slider->MoveTo(-1000, -1000);
        if (CGXReligion::DoesReligionExist(i) && std::find(rows.begin() + 1, rows.end(), i) != rows.end()) {
            // shownRows already holds the state religion, so the first other row has k = 0 with
            // its slider at 147, the next k = 1 at 174.
            const int k = static_cast<int>(shownRows.size()) - 1;
            printCentred(plain, RowLabel(s, i), 133 + 27 * k);
            coupled.Append(slider);
            slider->MoveTo(at.x + 46, at.y + 147 + 27 * k);
            shownRows.push_back(i);
        }
    }
    printCentred(bold, TextStrings.GetString("RELWSTATE"), 16);
    printCentred(bold, TextStrings.GetString("RELWTOLERANCE"), 91);
    // The current mode has to be saved before the religion colours are set, or EndState would
    // restore the wrong one.
    player->PushCurrentMapMode();
    CGameMap::SetColorCoding(player->GetCountryID(), kReligionMapMode);
    player->RefreshFogOfWar();
}

void CReligionWindow::EndState()
{
    coupled.RemoveAll();
    if (!player)
        return;
    const int s = static_cast<int>(player->GetReligion());
    // If the religion changed while the window was open, the rows were laid out for the old one,
    // and the slider values are dropped.
    if (s == religionAtOpening) {
        float t[kReligions];
        for (int i = 0; i < kReligions; ++i)
            t[i] = SliderOf(i)->value;
        Follow(s, t);
        float change = 0.0f;
        // Copied values count as well: if 5 and 6 both stood at 0 and slider 5 goes to 0.6 under a
        // Christian state, these two alone add 1.2, which is enough for a request.
        for (int i = 0; i < kReligions; ++i)
            change += std::fabs(t[i] - player->m_religion.tolerance[i]);
        // Less than a whole step in all is not worth a request.
        if (std::floor(change) > 0.99f)
            player->ChangeTolerance(t);
    }
    player->PopCurrentMapMode();
}

int CReligionWindow::Update(CGXEvent* event)
{
    if (!player || !event || !religionList)
        return CInformationWindow::Update(event);
    int answer = religionList->Update(event);
    // The button's state is worked out afresh after the radio list has had the event, so a new
    // choice takes effect at once.
    convertButton->Enable();
    if (religionList->selected == static_cast<int>(player->GetReligion()) || player->AmIAtWar())
        convertButton->Disable();
    if (!answer) {
        answer = convertButton->Update(event);
        if (answer && convertButton->fired && !convertButton->disabled) {
            // The choice is stored before the question is put, so it is in place when the answer
            // comes.
            player->chosenReligion = religionList->selected;
            player->ConfirmAction(CGXPlayer::kConfirmReligion);
        }
    }
    defenderButton->Enable();
    if (!player->CanClaimDefender())
        defenderButton->Disable();
    if (!answer) {
        answer = defenderButton->Update(event);
        if (answer && defenderButton->fired && !defenderButton->disabled)
            player->ClaimDefender();
        if (!answer) {
            answer = closeButton->Update(event);
            if (answer && closeButton->fired) {
                player->SwitchState(STATE_NONE);
                // Leaves at once, so that no slider and no base code handles the event after the
                // switch.
                return answer;
            }
        }
    }
    for (int i = 0; i < kReligions && !answer; ++i)
        answer = SliderOf(i)->Update(event);
    // Runs after the sliders have had their turn, to bring the coupled ones back to their common
    // total.
    coupled.AlignSliders();
    return answer ? answer : CInformationWindow::Update(event);
}

int CReligionWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    for (CGXGenericButton* b : {convertButton, defenderButton}) {
        b->SetDestinationImage(back);
        b->Draw(type);
    }
    if (religionList) {
        religionList->SetDestinationImage(back);
        for (CDrawable* d : *religionList->buttons)
            static_cast<CGXMenuBtn*>(d)->Draw(type);
    }
    closeButton->SetDestinationImage(back);
    closeButton->Draw(type);
    for (int i = 0; i < kReligions; ++i) {
        SliderOf(i)->SetDestinationImage(back);
        SliderOf(i)->Draw(type);
    }
    return 0;
}

char* CReligionWindow::GetInstantRollover(int x, int y)
{
    if (!defenderButton->Within(x, y))
        return nullptr;
    rollover[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < kReligions; ++i) {
        if (!CGXReligion::DoesReligionExist(i) || !CGXReligion::CanBecomeDefender(i))
            continue;
        const CGXCountryID id = CGXReligion::GetDefender(i);
        const CGXCountry* defender = id > 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
        const int n = std::snprintf(rollover + used, sizeof rollover - used, "%s%s : %s", used ? "\n" : "",
                                    CGXReligion::GetName(i),
                                    defender ? defender->GetName() : TextStrings.GetString("NONE"));
        // snprintf answers the length it wanted, not what it wrote. On a cut text the loop stops
        // before that length could push the write position past the buffer; the text stays
        // terminated.
        if (n < 0 || used + static_cast<size_t>(n) >= sizeof rollover - 1)
            break;
        used += static_cast<size_t>(n);
    }
    return rollover;
}

// Shares its buffer with GetInstantRollover, so each call overwrites the text the other returned.
char* CReligionWindow::GetDelayedRollover(int x, int y)
{
    if (!defenderButton->Within(x, y))
        return nullptr;
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("RELW_DEFENDER_DESC"));
    return rollover;
}
