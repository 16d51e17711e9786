// The rankings, the end-of-game box and the scenario information box.
#include <algorithm>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "windows/GameBoxes.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr const char* kFont18Bold = "GFX/fonts/garamond18bold.bmp";
constexpr int kGameTypeProvincesDM = 2;
constexpr int kGameTypeMissions = 3;
constexpr int kMissionMapMode = 8;
constexpr int kMissionWindowSeconds = 666;
// The names of a mission window are collected in a buffer of this size.
constexpr size_t kMissionNamesSize = 8192;
constexpr int kVpPlaces = 5;
constexpr int kMissionPlaces = 8;

unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }
// Gives null when no font database exists, so callers test the result before they print with it.
CFont* LoadedFont(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// The parts of the end and information boxes: parts 2 and 5 differ from the
// start box's.
struct PartLook {
    const char* font;
    bool white;
};
const PartLook kEndLooks[CGameBoxFrame::kParts] = {
    {kFont14, false},     {kFont18Bold, true}, {kFont14Bold, false}, {kFont14Bold, true},
    {kFont14, false},     {kFont14Bold, true}, {kFont14, false},     {kFont14, false},
};
const PartLook kInfoLooks[CGameBoxFrame::kParts] = {
    {kFont14, false},     {kFont18Bold, true}, {kFont14, false}, {kFont14Bold, true},
    {kFont14, false},     {kFont14Bold, true}, {kFont14, false}, {kFont14, false},
};

// The table is taken by reference with its exact length, so one with a different number of parts
// does not compile.
void Restyle(CGameBoxFrame& box, const PartLook (&looks)[CGameBoxFrame::kParts])
{
    for (int n = 0; n < CGameBoxFrame::kParts; ++n)
        box.SetPart(n, LoadedFont(looks[n].font), looks[n].white ? White() : Gold());
}

const CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// The integer a value shows, clamped into the integer range before it is
// truncated toward zero.
int Truncated(float v)
{
    // Only a NaN differs from itself. It is caught here because clamp would let it through and its
    // conversion to int is undefined.
    if (!(v == v))
        return 0;
    // The limit of two thousand million lies just inside a 32-bit int. 12.9 becomes 12 and -3.7
    // becomes -3.
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// How many ranking rows fit on the screen beside the rest of the box; all
// of them when they fit, else as many as fit (at least one) and the table
// scrolls.
int VisibleRows(int rows, int fixedHeight)
{
    // Sixteen pixels of the screen's height stay free. With room for 6 rows, 5 rows give 5 and 9
    // rows give 6. On a very low screen the room can be zero or negative, which the maximum below
    // turns into one row.
    const int room = (CVideo::GetBackBufferHeight() - 16 - fixedHeight) / CEndEntry::kHeight;
    return rows <= room ? rows : std::max(room, 1);
}

// The ranking table: rows x 31 high (the visible rows only when the table
// must scroll, then narrower so that its scroll bar stays in the box).
template <class Entry>
std::unique_ptr<CNewListBox> MakeTable(const CGXCountryList& list, int visible, CImage* into)
{
    // Only the box's size depends on the visible count; a row is still built for every country in
    // the list.
    const bool scrolls = visible < list.GetSize();
    auto table = std::make_unique<CNewListBox>(scrolls ? CGameBoxFrame::kWidth - 48 : CGameBoxFrame::kWidth,
                                               visible * 31, LISTBOX_MENU, 0);
    table->SetDestinationImage(into);
    for (CGXCountryID id : list) {
        auto* row = new Entry(id);
        // A row draws nothing while its destination is null, so it is set before the row joins the
        // table.
        row->destination = into;
        table->Append(row);
    }
    return table;
}

}  // namespace

// ---------------------------------------------------------------- rankings

void SortVP(CGXCountryList* list)
{
    // The two arrays run in parallel, with -1 marking an empty place. A country must be worth more
    // than -500 to enter, and slot 0 is not looked at.
    if (!list)
        return;
    CGXCountryID id[kVpPlaces];
    float value[kVpPlaces];
    for (int i = 0; i < kVpPlaces; ++i) {
        id[i] = -1;
        value[i] = -500.0f;
    }
    for (int slot = 1; slot < CGXCountry::kSlots; ++slot) {
        const CGXCountry* c = At(slot);
        // The comparison is written as a negated "greater" so that a NaN is skipped too. A country
        // that only equals the fifth place does not enter, so the lower slot wins a tie there.
        if (!c || !(c->m_fVP > value[kVpPlaces - 1]))
            continue;
        // The newcomer takes the fifth place, which then carries the
        // value down from the top: each place worth strictly less than it
        // changes with it.
        id[kVpPlaces - 1] = slot;
        value[kVpPlaces - 1] = c->m_fVP;
        // With 50, 40, 30, 20, 10 and a newcomer of 35, the 10 is dropped, 35 changes with 30,
        // then 30 changes with 20, which leaves 50, 40, 35, 30, 20.
        for (int i = 0; i < kVpPlaces - 1; ++i)
            if (value[i] < value[kVpPlaces - 1]) {
                std::swap(id[i], id[kVpPlaces - 1]);
                std::swap(value[i], value[kVpPlaces - 1]);
            }
    }
    const CGXCountryID player = gpPlayer ? gpPlayer->GetCountryID() : -1;
    if (player >= 0 && std::find(id, id + kVpPlaces, player) == id + kVpPlaces) {
        // The player takes the fifth place, or the first empty one.
        int at = kVpPlaces - 1;
        // With two places filled the index walks from 4 down to 2, the first empty one. With all
        // five filled it stays at 4 and the player replaces the country there, whatever the two
        // are worth.
        while (at > 0 && id[at - 1] < 0)
            --at;
        // The value array is not updated with it, which is harmless because only the ids are read
        // from here on.
        id[at] = player;
    }
    for (int i = 0; i < kVpPlaces; ++i)
        if (id[i] >= 0)
            list->Append(id[i]);
}

int SortMission(CGXCountryList* list)
{
    // Major countries are taken in slot order until eight places are filled, and only then sorted
    // by percentage, highest first. The count is returned even when the list is null.
    CGXCountryID id[kMissionPlaces];
    float value[kMissionPlaces];
    int n = 0;
    for (int i = 0; i < kMissionPlaces; ++i) {
        id[i] = -1;
        value[i] = -500.0f;
    }
    for (int slot = 1; slot < CGXCountry::kSlots && n < kMissionPlaces; ++slot) {
        const CGXCountry* c = At(slot);
        if (!c || !c->m_bMajor)
            continue;
        id[n] = slot;
        value[n] = c->m_fMissionPercentage;
        ++n;
    }
    // After each pass, place i holds the largest of the values from i on. From 20, 50, 30 the
    // first pass makes 50, 20, 30 and the second 50, 30, 20.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i; j < n; ++j)
            if (value[j] > value[i]) {
                std::swap(id[i], id[j]);
                std::swap(value[i], value[j]);
            }
    if (list)
        for (int i = 0; i < n; ++i)
            list->Append(id[i]);
    return n;
}

void RankingRows(int gameType, CGXCountryList* list, int* missionRows)
{
    // Rows are appended without clearing the list, so callers pass an empty one. missionRows is
    // written for mission games only and must hold a usable value beforehand. An unknown game type
    // adds no rows.
    switch (gameType) {
    case 0:
    case 1:
        SortVP(list);
        break;
    case kGameTypeProvincesDM:
        // These rows stay in slot order; they are not sorted by the provinces gained.
        for (int slot = 1; slot < CGXCountry::kSlots; ++slot)
            if (const CGXCountry* c = At(slot); c && c->m_bMajor)
                list->Append(slot);
        break;
    case kGameTypeMissions: {
        const int n = SortMission(list);
        if (missionRows)
            *missionRows = n;
        break;
    }
    default:
        break;
    }
}

// ------------------------------------------------------------- table rows

CEndEntry::CEndEntry(CGXCountryID c) : country(c)
{
    const std::string file = CNiceMsgBoxBase::ShieldName(c);
    // The font lookup doubles as the test for loaded graphics: without the font no shield picture
    // is tried.
    if (!file.empty() && LoadedFont(kFont14)) {
        shieldButton = std::make_unique<CGXBtn>(file.c_str(), 0, 0);
        // A button whose picture did not load is dropped again, so that the blank one below takes
        // its place. Either way the constructor leaves a button in shieldButton.
        if (shieldButton->GetImage()) {
            shieldButton->scaleShift = 1;  // drawn at half size
            shieldButton->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
        } else {
            shieldButton.reset();
        }
    }
    if (!shieldButton) {
        // No pictures (headless): a blank button of the half shield's size.
        shieldButton = std::make_unique<CGXBtn>(12, 14, 16);
    }
}

CEndEntry::~CEndEntry() = default;

// Gives the number a row shows for the game type. An empty string means no country in the slot or
// an unknown game type, and Draw then stops after the shield.
std::string CEndEntry::ValueText(CGXCountryID id, int gameType)
{
    const CGXCountry* c = At(id);
    if (!c)
        return std::string();
    char text[64];
    switch (gameType) {
    case 0:
    case 1:
        std::snprintf(text, sizeof text, "%d", Truncated(c->m_fVP));
        return text;
    case kGameTypeProvincesDM:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(c->m_nProvincesGained));
        return text;
    case kGameTypeMissions:
        // The font prints a backslash and a percent sign as a percent sign.
        std::snprintf(text, sizeof text, "%d\\%%", Truncated(c->m_fMissionPercentage));
        return text;
    default:
        return std::string();
    }
}

int CEndEntry::Draw(CGXDrawType type)
{
    if (!destination)
        return 0;
    if (shieldButton) {
        // The shield is a separate object, so it is moved to the row's current place before each
        // drawing; otherwise it would stay behind when the row moves.
        shieldButton->MoveTo(x + 24, y);
        shieldButton->SetDestinationImage(destination);
        shieldButton->Draw(type);
    }
    const int gameType = CGXGame::_nGameType;
    const std::string value = ValueText(country, gameType);
    if (value.empty())
        return 0;
    CFont* big = LoadedFont(kFont18Bold);
    CFont* bold = LoadedFont(kFont14Bold);
    CFont* plain = LoadedFont(kFont14);
    if (big)
        big->PrintDrop(value.c_str(), x + 72, y + 7, destination, 0xFFFF);
    const CGXCountry* c = At(country);
    char name[256];
    toupperstring(c ? c->GetName() : "", name);
    // A mission row has two lines, the country's name at y + 3 and the mission area one line of
    // the bold font below it. Other games print the name alone, lower down at y + 9.
    if (gameType == kGameTypeMissions) {
        if (bold)
            bold->PrintDrop(name, x + 136, y + 3, destination, 0xFFFF);
        if (plain && c)
            plain->PrintDrop(c->GetMissionAreaName(), x + 136, y + 3 + (bold ? bold->GetCellHeight() : 0),
                             destination, Gold());
    } else if (bold) {
        bold->PrintDrop(name, x + 136, y + 9, destination, 0xFFFF);
    }
    return 0;
}

// ------------------------------------------------------------------ end box

CEndBox::CEndBox(CGXCountryID player, CGXCountryID w) : CGameBoxFrame(player), winner(w) { Restyle(*this, kEndLooks); }

CEndBox::~CEndBox()
{
    // The box leaves the list of message windows before its table is destroyed, so the list no
    // longer refers to it by then.
    RemoveMessageBoxWindow(this);
    table.reset();
}

// The text is three strings joined by semicolons, header first, and the same text goes to the
// message log's title and to the box. The test for a winner of at least 0 matters when both ids
// are -1, which would otherwise count as a victory.
void CEndBox::SetText()
{
    // Only the player's own country wins; -1 (removed from the session)
    // and anybody else's victory are the bad end.
    const std::string key = winner >= 0 && winner == country ? "END_GOOD" : "END_BAD";
    std::string text = std::string(TextStrings.GetString((key + "_HEADER").c_str())) + ";" +
                       TextStrings.GetString((key + "_1").c_str()) + ";" +
                       TextStrings.GetString((key + "_2").c_str());
    CMessageHandler::InsertTitle(text);
    InsertText(text.c_str());
}

void CEndBox::Init()
{
    // The order below is fixed by what each step needs: the row count gives the height, the height
    // creates the window, and the table draws into the window's picture.
    const int base = BaseHeight();
    CGXCountryList list;
    RankingRows(CGXGame::_nGameType, &list, &missionRows);
    rows = list.GetSize();
    const int visible = VisibleRows(rows, base + 40);
    const int h = visible * CEndEntry::kHeight + base + 40;
    CPoint at = CentredPosition(h);
    // A box higher than the screen would start above it; it is moved down so that its top stays
    // visible.
    if (at.y < 0)
        at.y = 0;
    CWindow::Init(&at, CPoint(kWidth, h), 16);
    table = MakeTable<CEndEntry>(list, visible, picture);
    // The table ends 46 pixels above the box's lower edge. Since h already contains the rows, this
    // always comes to base + 40 - 46 = base - 6, whatever their number.
    tableY = h - visible * CEndEntry::kHeight - 46;
    // While the box is being built the table lies in the picture's coordinates. Update later moves
    // it to the box's place on the screen.
    table->MoveTo(0, tableY);
    DrawFrame();
    table->ResetPos();
    // A table that scrolls is drawn anew over the saved picture each frame.
    if (table->IsScrollable())
        SaveBackground();
    // This puts the rows into the window's picture. For a table that does not scroll it is the
    // only time, because Draw leaves the table alone when no background was saved. The saving
    // comes first so that the saved picture holds no rows.
    DrawTable(table.get(), tableY, CGXDrawType(0));
    list.RemoveAll();
    Enlist();
}

void CEndBox::InitBox()
{
    Init();
    MakeButton("END_BUTTON");
}

int CEndBox::Update(CGXEvent* event)
{
    // The button reports the stored winner to all through an event and ends the handling here, so
    // neither the table nor the window sees that press.
    if (ButtonPressed(event)) {
        auto* e = new CGXWinnerEvent(_CGXEVT_GAME_WINNER_, ALLID);
        e->GetData()->country = winner;
        PostLocalEvent(e);
        return 1;
    }
    if (table) {
        // The table follows the box before it gets the event, so that clicks are matched against
        // where it now lies. A non-zero answer from it keeps the event from the window.
        table->MoveTo(x, y + tableY);
        if (const int r = table->Update(event); r != 0)
            return r;
    }
    return CWindow::Update(event);
}

int CEndBox::Draw(CGXDrawType type)
{
    if (!background.empty()) {
        RestoreBackground();
        DrawTable(table.get(), tableY, type);
    }
    PlaceAndDrawButton();
    return CWindow::Draw(type);
}

// ----------------------------------------------------------------- info box

CInfoBox::CInfoBox(CGXCountryID c) : CGameBoxFrame(c)
{
    Restyle(*this, kInfoLooks);
    // The current map mode is kept because a row's mission window recolours the map. The flag
    // records that this box did the push, so the destructor pops exactly once and not at all if
    // there was no player.
    if (gpPlayer) {
        gpPlayer->PushCurrentMapMode();
        mapModePushed = true;
    }
}

CInfoBox::~CInfoBox()
{
    // The player is tested again, as it may have gone while the box was open.
    if (mapModePushed && gpPlayer)
        gpPlayer->PopCurrentMapMode();
    RemoveMessageBoxWindow(this);
    table.reset();
}

std::string CInfoBox::AssembleText(const char* key, int gameType)
{
    const std::string k = key ? key : "";
    auto text = [&](const char* suffix) { return std::string(TextStrings.GetString((k + suffix).c_str())); };
    std::string t = text("_HEADER") + ";" + text("_1");
    // Parts 2 to 5 are optional and end at the first empty one: with part 4 empty, part 5 is not
    // looked at. Only a key with all parts has a value filled in; a shorter text is returned as
    // written.
    bool all = true;
    for (const char* suffix : {"_2", "_3", "_4", "_5"}) {
        const std::string next = text(suffix);
        if (next.empty()) {
            all = false;
            break;
        }
        t += ";" + next;
    }
    // Cut so that the text and its closing zero fit a buffer of kTextSize.
    if (t.size() > kTextSize - 1)
        t.resize(kTextSize - 1);
    if (!all)
        return t;
    char formatted[kTextSize];
    auto fill = [&](TextArg arg) {
        // Shown as written when the conversions do not match the argument.
        if (!FormatMatches(t.c_str(), {arg})) {
            FormatWith(formatted, sizeof formatted, k.c_str(), t.c_str(), {arg});  // logs the key once
            return t;
        }
        // The explicit string gives both returns of the lambda the same type, and it copies the
        // result out of the local buffer before the function ends.
        return std::string(FormatWith(formatted, sizeof formatted, k.c_str(), t.c_str(), {arg}));
    };
    switch (gameType) {
    case 0: {
        CDate last = CGXGame::GetEndDate();
        // The text names the last day before the end date: an end on 1 January shows 31 December.
        last.AddDays(-1);
        char date[128];
        ConvertToLocaleTime(date, sizeof date, last);
        return fill(TextArg(date));
    }
    case 1: return fill(TextArg(static_cast<int>(CGXGame::_nVictoryPoints)));
    case 2: return fill(TextArg(static_cast<int>(CGXGame::_nDMProvinces)));
    default: return t;
    }
}

void CInfoBox::SetText(const char* key) { InsertText(AssembleText(key, CGXGame::_nGameType).c_str()); }

void CInfoBox::Init()
{
    const int base = BaseHeight();
    CGXCountryList list;
    RankingRows(CGXGame::_nGameType, &list, &missionRows);
    rows = list.GetSize();
    const int visible = VisibleRows(rows, base);
    const int h = visible * CEndEntry::kHeight + base;
    CPoint at = CentredPosition(h);
    if (at.y < 0)
        at.y = 0;
    CWindow::Init(&at, CPoint(kWidth, h), 16);
    table = MakeTable<CInfoEntry>(list, visible, picture);
    tableY = h - visible * CEndEntry::kHeight - 46;
    table->MoveTo(0, tableY);
    DrawFrame();
    table->ResetPos();
    // Saved in every case, unlike in the end box, because Draw restores it each frame. It has to
    // come after the frame and before the table, or old rows would show under the new ones.
    SaveBackground();
    DrawTable(table.get(), tableY, CGXDrawType(0));
    list.RemoveAll();
    Enlist();
}

void CInfoBox::InitBox()
{
    Init();
    MakeButton("RESUME_BUTTON");
}

int CInfoBox::Update(CGXEvent* event)
{
    if (ButtonPressed(event))
        return 1;
    if (table) {
        table->MoveTo(x, y + tableY);
        if (const int r = table->Update(event); r != 0)
            return r;
    }
    return CWindow::Update(event);
}

int CInfoBox::Draw(CGXDrawType type)
{
    // Restoring comes first, as it wipes out the button and rows of the previous frame.
    RestoreBackground();
    PlaceAndDrawButton();
    DrawTable(table.get(), tableY, type);
    return CWindow::Draw(type);
}

// ------------------------------------------------------------- info rows

bool CInfoEntry::MissionWindowOpen() const
{
    // The kept pointer is only looked up among the open message boxes, because the window can
    // close without telling this row.
    return missionWindow && MessageBoxWindows().Contains(static_cast<CDrawable*>(missionWindow));
}

int CInfoEntry::Update(CGXEvent* event)
{
    // Returns 0 on every path, even after a click on the shield, so the answer never tells the
    // caller that the row used the event.
    if (!shieldButton)
        return 0;
    shieldButton->MoveTo(x + 24, y);
    // While its mission window is open the shield stays disabled, so a second click cannot open
    // another one. Once the window has closed the button is enabled and the pointer forgotten.
    if (MissionWindowOpen()) {
        if (shieldButton->isDown())
            shieldButton->Up();
        shieldButton->SetDisableFrame();
        shieldButton->disabled = 1;
    } else {
        if (shieldButton->disabled)
            shieldButton->Enable();
        missionWindow = nullptr;
    }
    if (shieldButton->Update(event) != 0 && shieldButton->fired) {
        // In a mission game the click opens the mission window; in the others it switches the
        // player's screen to the country.
        if (CGXGame::_nGameType != kGameTypeMissions) {
            if (gpPlayer) {
                gpPlayer->SwitchState(STATE_COUNTRY);
                gpPlayer->ShowCountry(CGXCountry::AtSlot(country));
            }
        } else {
            DrawWindow();
        }
    }
    return 0;
}

std::string CInfoEntry::MissionText(CGXCountryID id)
{
    const CGXCountry* c = At(id);
    if (!c)
        return std::string();
    const char* suffix = c->IsLocal() ? "_YOUR" : "_OTHER";
    static const char* const kPatterns[] = {"CONQUER", "HOLD",        "COLONIZE", "DEFEAT",  "MONOPOLY",
                                            "COLOEMPIRE", "TRADEEMPIRE", "CATHOLIC", "CONTROLL"};
    // The mission type is the index into the table, so the order of the patterns must not change.
    // Type 3 for the local country gives the key DEFEAT_YOUR. A type outside 0 to 8 gives an empty
    // text.
    const int kind = c->m_nMissionType;
    if (kind < 0 || kind >= static_cast<int>(std::size(kPatterns)))
        return std::string();
    const std::string key = std::string(kPatterns[kind]) + suffix;
    // The targets' names, ", " between, each province once.
    std::string names;
    std::vector<int> seen;
    for (int target : c->m_missionAreas) {
        const char* name = nullptr;
        // The targets of type 3 are countries; those of all other types are provinces. Targets
        // without a name are passed over, so no stray comma appears.
        if (kind == 3) {
            const CGXCountry* t = At(target);
            name = t ? t->GetName() : nullptr;
        } else if (CProvince::IsMapProvince(target) && CGameMapProvince::Province &&
                   std::find(seen.begin(), seen.end(), target) == seen.end()) {
            seen.push_back(target);
            name = CProvince::GetProvince(target)->GetName();
        }
        if (!name)
            continue;
        if (!names.empty())
            names += ", ";
        names += name;
        // The list is cut to what the buffer holds with its closing zero, and the remaining
        // targets are skipped.
        if (names.size() >= kMissionNamesSize - 1) {
            names.resize(kMissionNamesSize - 1);
            break;
        }
    }
    char out[kMissionNamesSize];
    // Types 4 to 7 use the stored text without any names. Type 2 takes the area's name first and
    // the targets second, so the localised string must expect them in that order.
    switch (kind) {
    case 4:
    case 5:
    case 6:
    case 7: return TextStrings.GetString(key.c_str());
    case 2: return FormatLocalised(out, sizeof out, key.c_str(), {c->GetMissionAreaName(), names.c_str()});
    default: return FormatLocalised(out, sizeof out, key.c_str(), {names.c_str()});
    }
}

void CInfoEntry::DrawWindow()
{
    const std::string text = MissionText(country);
    // The map is coloured for this row's country and marked for redrawing. The info box's
    // destructor later pops the map mode it pushed.
    CGameMap::SetColorCoding(country, kMissionMapMode);
    CGameMapBase::InvalidateMap();
    auto* box = new CMessageBox(TextStrings.GetString("MISS_INFO"), text.c_str(), kMissionWindowSeconds);
    missionWindow = box;
}

// ----------------------------------------------------------- opening

CInfoBox* OpenInfoBox(CGXCountryID country, const char* key)
{
    auto* box = new CInfoBox(country);
    // The text is set before InitBox, which measures and draws the box.
    box->SetText(key);
    box->InitBox();
    return box;
}
