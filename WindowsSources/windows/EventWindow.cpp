/*
 * Turns a fired event into a window the local player answers, and an action's command list into
 * readable effect lines. Open builds the window and calls Init, which breaks the texts into lines,
 * stacks them and the buttons from the top down, and only then sizes the window from the height
 * reached. A button's id is its action's number, so both the rollover text and the press work from
 * that number. HandleButtonPressed stores the local country on the event before the selection, and
 * Update answers 1 once a choice is made. EventActionText serves the rollover and, for a single
 * short action, the window's own body text. Without an interface no window is made and the first
 * action is selected at once.
 */
#include "windows/EventWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "world/Cheats.h"
#include "events/Command.h"
#include "events/GameEvent.h"
#include "events/GameEventServer.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/BoxPictures.h"
#include "interface/Interface.h"
#include "military/Leader.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "nations/DomesticPolicy.h"
#include "nations/LocalPlayer.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "world/LeaderServer.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

constexpr const char* kFont20Bold = "GFX/fonts/garamond20bold.bmp";
// Highest id ProvinceName looks up: 2020 and above, like 0 and below, give no name and therefore
// no effect line.
constexpr int kMaxProvince = 2019;
// The carriage return code; Init makes it the shortcut of a button that stands alone.
constexpr int kEnter = 13;

unsigned short Colour(int r, int g, int b) { return CVideo::TrueToHigh(r, g, b); }

// Font and colour of one text part. Init uses the same index for this table and for the window's
// parts, so the order of the rows matters: 1 is the title, 2 the description, 3 the hint or the
// effects.
struct SlotStyle {
    const char* font;
    bool white;
};
// This window puts text only into parts 1 to 3, but Init sets up a part for every row.
const SlotStyle kSlots[CNiceMsgBoxBase::kParts] = {
    {kFont14, false}, {kFont20Bold, true}, {kFont14, false}, {kFont14Bold, true},
    {kFont14, false}, {kFont14Bold, true}, {kFont14, false}, {kFont14, false},
};

// Falls back to the height known for the font's file name when the part has no loaded font, so the
// layout below still gets a usable number.
int LineHeightOf(const CBoxPart& part, const char* fontFile)
{
    return part.font ? part.font->GetCellHeight() : MessageDisplay::LineHeight(fontFile);
}

// --- The names the effect lines show; null where the number names nothing.

const char* ProvinceName(int id)
{
    // Checked before the lookup, so a number outside 1 to 2019 in an event's command never reaches
    // GetProvince.
    if (id < 1 || id > kMaxProvince)
        return nullptr;
    const CProvince* p = CProvince::GetProvince(id);
    return p ? p->GetName() : nullptr;
}

const char* SlotName(int slot)
{
    if (slot < 0 || slot >= CGXCountry::kSlots)
        return nullptr;
    // A country present in the slot gives its own name; otherwise the country table's name for the
    // same number is shown.
    if (const CGXCountry* c = CGXCountry::AtSlot(slot))
        return c->GetName();
    return CCountryDB::IDToName(slot);
}

// Unlike SlotName this never asks a live country: the number goes straight to the country table
// and is checked against that table's size.
const char* TableName(int id)
{
    if (id < 0 || id >= CCountryDB::kCountries)
        return nullptr;
    return CCountryDB::IDToName(id);
}

const char* ReligionName(int r) { return CGXReligion::DoesReligionExist(r) ? CGXReligion::GetName(r) : nullptr; }

const char* CultureName(int c)
{
    if (c < 0 || c >= CGXCulture::kCount)
        return nullptr;
    return CGXCulture::GetName(static_cast<GXCultureType>(c));
}

const char* LeaderName(int id)
{
    CGXLeaderServer* server = CGXLeaderServer::Get();
    // The sign is tested before the cast below, where -1 would become 4294967295.
    if (!server || id < 0)
        return nullptr;
    // The cast gives null both for an empty slot and for an object of another class, so either one
    // simply has no name.
    auto* leader = dynamic_cast<CGXLeader*>(server->GetSlot(static_cast<uint32_t>(id)));
    return leader ? leader->GetLeaderName() : nullptr;
}

const char* TechnologyGroupName(int group)
{
    // The bound below must follow the length of this table: five keys, groups 0 to 4.
    static const char* const kKeys[] = {"TECH_LATIN", "TECH_ORTHODOX", "TECH_MUSLIM", "TECH_CHINA", "TECH_EXOTIC"};
    if (group < 0 || group > 4)
        return nullptr;
    return TextStrings.GetString(kKeys[group]);
}

CGXGameEvent* EventOfId(int id)
{
    CGXGameEventServer* server = CGXGameEventServer::Get();
    return server ? server->FindEvent(id) : nullptr;
}

std::string EventName(CGXGameEvent& e)
{
    if (*e.GetEventName())
        return e.GetEventName();
    // An event with an empty name is named through a text key made from its number: 3012 asks for
    // EVENTNAME3012. The longest int still fits the buffer, 9 letters plus at most 11 characters
    // and the terminator.
    char key[32];
    std::snprintf(key, sizeof key, "EVENTNAME%d", e.GetEventNumber());
    return TextStrings.GetString(key);
}

// Appends to a bounded buffer, cutting what would run past its end.
class Appender {
public:
    Appender(char* out, size_t size) : out(out), size(size)
    {
        // Ends the text at once, so the buffer is a valid empty string even if nothing is ever
        // added.
        if (size > 0)
            out[0] = 0;
    }
    void Add(const char* text)
    {
        if (size == 0 || !text)
            return;
        // One byte stays reserved for the terminator. length never passes size - 1, so the
        // subtraction cannot wrap: with size 8 and 5 characters held, room is 2 and adding "abc"
        // stores "ab".
        const size_t room = size - 1 - length;
        const size_t n = std::min(room, std::strlen(text));
        std::memcpy(out + length, text, n);
        length += n;
        out[length] = 0;
    }
    void DropLast()
    {
        if (length > 0)
            out[--length] = 0;
    }

private:
    char* out;
    size_t size;
    // Characters held, without the terminator; out[length] is always the terminating zero once
    // size is above 0.
    size_t length = 0;
};

// One command's line (without its line feed); false where it has none.
bool CommandLine(const CGXCommand& c, char* line, size_t size, bool* triggerToOther, std::string* otherName)
{
    const int which = c.which;
    const int value = c.value;
    // A plus has to be supplied for positive numbers, while a negative one brings its own minus: 5
    // shows as +5, -5 as -5 and 0 without a sign.
    const char* sign = value > 0 ? "+" : "";
    // Always answers true so that a case can end in a name test followed by format. A null name
    // then stops the expression before line is written, and the command reports that it has no
    // line.
    auto format = [&](const char* key, std::initializer_list<TextArg> args) {
        FormatLocalised(line, size, key, args);
        return true;
    };
    auto province = [&](const char* key) {
        const char* p = ProvinceName(which);
        return p && format(key, {p});
    };
    auto provinceSigned = [&](const char* key) {
        const char* p = ProvinceName(which);
        return p && format(key, {p, sign, value});
    };
    // Passes the amount before the place, the reverse of provinceSigned, and without a sign. The
    // order must match the placeholders of the text behind the key.
    auto countsIn = [&](const char* key) {
        const char* p = ProvinceName(which);
        return p && format(key, {value, p});
    };
    // The next two differ only in where the name comes from: slot prefers the live country in that
    // slot, table reads the country table alone.
    auto slot = [&](const char* key) {
        const char* n = SlotName(which);
        return n && format(key, {n});
    };
    auto table = [&](const char* key) {
        const char* n = TableName(which);
        return n && format(key, {n});
    };
    auto signedValue = [&](const char* key) { return format(key, {sign, value}); };
    auto plain = [&](const char* key) { return format(key, {}); };

    switch (c.type) {
    case CMD_REVOLT: return province("EE_N_REVOLT");
    case CMD_RELIGIOUSREVOLT: return province("EE_R_REVOLT");
    case CMD_COLONIALREVOLT: return province("EE_C_REVOLT");
    case CMD_HERETIC: return province("EE_HERETICS");
    case CMD_CONVERSION: return province("EE_CONVERTED");
    // Two operands of different kinds: which is the province, value the religion. Either one
    // without a name suppresses the line.
    case CMD_PROVINCERELIGION: {
        const char* p = ProvinceName(which);
        const char* r = ReligionName(value);
        return p && r && format("EE_P_REL", {p, r});
    }
    case CMD_ADM: return format("EE_P_ADM", {which, value});
    case CMD_DIP: return format("EE_P_DIP", {which, value});
    case CMD_MIL: return format("EE_P_MIL", {which, value});
    case CMD_DOMESTIC: {
        const char* n = CGXDomesticPolicy::GetRightName(which);
        if (!n)
            return false;
        std::snprintf(line, size, "%s: %s%d", n, sign, value);
        return true;
    }
    case CMD_RELIGION: {
        const char* r = ReligionName(which);
        return r && format("EE_S_REL", {r});
    }
    // A which of zero or less is shown as 12: which 0 with value 3 passes the plus, 3 and 12 to
    // the text.
    case CMD_REVOLTRISK: return format("EE_RRISK", {sign, value, which > 0 ? which : 12});
    case CMD_INFLATION: return signedValue("EE_INFLATION");
    case CMD_DYNASTIC: return slot("EE_ROY");
    case CMD_VASSAL: return slot("EE_VAS");
    case CMD_BREAKDYNASTIC: return slot("EE_BROY");
    case CMD_BREAKVASSAL: return slot("EE_BVAS");
    case CMD_ALLIANCE: return table("EE_ALL");
    case CMD_INHERIT: return table("EE_INHERIT");
    case CMD_TREASURY: return signedValue("EE_CASH");
    case CMD_MANPOWER: return signedValue("EE_MANPOWER");
    case CMD_LAND: return signedValue("EE_LANDTECH");
    case CMD_NAVAL: return signedValue("EE_NAVALTECH");
    case CMD_INFRA: return signedValue("EE_INFRATECH");
    case CMD_TRADE: return signedValue("EE_TRADETECH");
    case CMD_STABILITY: return signedValue("EE_STABILITY");
    case CMD_DIPLOMATS: return signedValue("EE_DIPLOMAT");
    case CMD_COLONISTS: return signedValue("EE_COLONIST");
    case CMD_MERCHANTS: return signedValue("EE_MERCHANT");
    case CMD_MISSIONARIES: return signedValue("EE_MISSIONARY");
    case CMD_CONQUISTADOR: return province("EE_CONQUISTADOR");
    case CMD_EXPLORER: return province("EE_EXPLORER");
    case CMD_LEADER: {
        const char* n = LeaderName(which);
        return n && format("EE_LEADER", {n});
    }
    // Monarchs are found through the same server lookup as leaders.
    case CMD_MONARCH: {
        const char* n = LeaderName(which);
        return n && format("EE_MONARCH", {n});
    }
    case CMD_COUNTRY: return table("EE_TAG");
    case CMD_RELATION: {
        const char* n = TableName(which);
        return n && format("EE_RELATION", {n, sign, value});
    }
    case CMD_GAINMANUFACTORY: return province("EE_GAIN_MANU");
    case CMD_LOSEMANUFACTORY: return province("EE_LOSE_MANU");
    // Both commands have the province in which and the building in value; only the text key
    // differs.
    case CMD_GAINBUILDING:
    case CMD_LOSEBUILDING: {
        const char* p = ProvinceName(which);
        return p && format(c.type == CMD_GAINBUILDING ? "EE_GAIN_BUILDING" : "EE_LOSE_BUILDING",
                           {CEventWindow::GetABuildingName(value), p});
    }
    case CMD_DESERTION: return countsIn("EE_DESERTIONS");
    case CMD_FORTRESS: return provinceSigned("EE_FORT");
    case CMD_POPULATION: return provinceSigned("EE_POP");
    case CMD_INF: return countsIn("EE_INFANTRY");
    case CMD_CAV: return countsIn("EE_CAVALRY");
    case CMD_ART: return countsIn("EE_ARTILLERY");
    case CMD_WARSHIPS: return countsIn("EE_WARSHIPS");
    case CMD_GALLEYS: return countsIn("EE_GALLEYS");
    case CMD_TRANSPORTS: return countsIn("EE_TRANSPORTS");
    case CMD_PROVINCETAX: return provinceSigned("EE_P_TAX");
    case CMD_PROVINCEMANPOWER: return provinceSigned("EE_P_MAN");
    case CMD_MINE: return provinceSigned("EE_P_MINE");
    case CMD_FLAG: {
        // Only 0 to 6 have a text; the number becomes part of the key, so 3 asks for EE_FLAG_3.
        if (which < 0 || which > 6)
            return false;
        char key[16];
        std::snprintf(key, sizeof key, "EE_FLAG_%d", which);
        return plain(key);
    }
    case CMD_TRIGGER: {
        CGXGameEvent* other = EventOfId(which);
        if (!other)
            return false;
        format("EE_TRIGGER", {EventName(*other).c_str()});
        // The receiver is reported only if the triggered event names a country other than 0, that
        // country is found, and it is not the local player's. Otherwise both outputs keep the
        // values the caller gave them.
        const CGXCountry* target = CGXCountry::AtSlot(other->GetCountry());
        if (other->GetCountry() != 0 && target && !LocalPlayer::Is(target)) {
            *triggerToOther = true;
            *otherName = target->GetName();
        }
        return true;
    }
    case CMD_VP: return signedValue("EE_VP");
    case CMD_CASUSBELLI: {
        const char* n = SlotName(which);
        return n && format("EE_CB", {n, value});
    }
    case CMD_CAPITAL: return province("EE_CAPITAL");
    case CMD_NATIVES: {
        const char* p = ProvinceName(which);
        return p && format("EE_NATIVE", {p, value});
    }
    case CMD_BANK: return plain("EE_BANK");
    case CMD_STOCK: return plain("EE_STOCK");
    case CMD_PROVINCECULTURE: {
        const char* p = ProvinceName(which);
        int culture = value;
        // A value of -1 stands for the local country's primary culture. With no local country it
        // stays -1, which CultureName refuses, so the line is dropped.
        if (culture == -1)
            if (const CGXCountry* local = LocalPlayer::Country())
                culture = local->GetPrimaryCulture();
        const char* n = CultureName(culture);
        return p && n && format("EE_P_CUL", {p, n});
    }
    case CMD_ADDCORE: return province("EE_ADDCORE");
    case CMD_REMOVECORE: return province("EE_REMCORE");
    case CMD_COT: return province("EE_COT");
    // The operands are the other way round from most province commands: value is the province and
    // which the country that receives it.
    case CMD_SECEDEPROVINCE: {
        const char* p = ProvinceName(value);
        const char* n = SlotName(which);
        return p && n && format("EE_SECEDE", {p, n});
    }
    case CMD_PROVINCE_REVOLTRISK: return provinceSigned("EE_P_RR");
    case CMD_SLEEPMONARCH: {
        const char* n = LeaderName(which);
        return n && format("EE_SMONARCH", {n});
    }
    case CMD_SLEEPLEADER: {
        const char* n = LeaderName(which);
        return n && format("EE_SLEADER", {n});
    }
    case CMD_ADD_COUNTRYCULTURE:
    case CMD_REMOVE_COUNTRYCULTURE: {
        const char* n = CultureName(which);
        return n && format(c.type == CMD_ADD_COUNTRYCULTURE ? "EE_A_CUL" : "EE_R_CUL", {n});
    }
    case CMD_LOANSIZE: return format("EE_LOAN", {which});
    case CMD_WAR: return table("EE_WAR");
    case CMD_TECHNOLOGY: {
        const char* n = TechnologyGroupName(which);
        return n && format("EE_TECH", {n});
    }
    case CMD_INDEPENDENCE: return table("EE_INDY");
    case CMD_BADBOY: return signedValue("EE_REPUTATION");
    case CMD_REMOVECOT: return province("EE_RCOT");
    default:
        // sleepevent, mission, flagname, ai, setflag, clrflag: no line.
        return false;
    }
}

}  // namespace

const char* EventActionText(CGXGameEvent& event, int action, char* out, size_t size)
{
    // Built before the action is checked, so an action out of range still leaves an empty,
    // terminated text in out.
    Appender text(out, size);
    if (action < 0 || action >= CGXGameEvent::kActions)
        return out;
    CGXCommandList& list = event.GetAction(action);
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
        const CGXCommand* c = *it;
        // A null entry, or one whose which is -1, is passed over whole: it adds neither text nor a
        // line feed.
        if (!c || c->which == -1)
            continue;
        char line[1024];
        // Both are made anew for each command; kept outside the loop, the receiver of one trigger
        // would also be attached to the commands after it.
        bool toOther = false;
        std::string otherName;
        if (CommandLine(*c, line, sizeof line, &toOther, &otherName))
            text.Add(line);
        if (toOther) {
            // Another country's event: the line names who gets it.
            text.DropLast();
            text.Add(" -> ");
            text.Add(otherName.c_str());
            text.Add("\r\n");
        }
        text.Add("\n");
    }
    return out;
}

// --- The window

CEventWindow::CEventWindow(CGXGameEvent* e)
    : CInterfaceWindow(false, LocalPlayer::Country() ? LocalPlayer::Country()->GetCountryID() : 0), event(e)
{
    // A newer window takes this place from an older one that may still be open.
    _pLast = this;
    if (!CGXGame::IsMultiPlayer() && !CGXCheats::_isHandsOff && gpPlayer) {
        gpPlayer->HoldTimeStop();
        // Remembered instead of testing the conditions again at closing: the hands-off switch may
        // have changed by then, and each hold needs exactly one release.
        tookHold = 1;
    }
}

CEventWindow::~CEventWindow()
{
    // An older window that closes after a newer one has opened must leave the newer one's pointer
    // alone.
    if (_pLast == this)
        _pLast = nullptr;
    // Only the hold this window took: closing it in a network game (where
    // it took none) releases nobody's.
    if (tookHold && gpPlayer)
        gpPlayer->ReleaseTimeStop();
}

int CEventWindow::TextWidth(size_t n)
{
    // Longer descriptions get a wider column and so need fewer lines: 1500 characters give 400,
    // 1501 give 500 and 2001 give 600.
    if (n <= 1500)
        return 400;
    if (n <= 2000)
        return 500;
    return 600;
}

const char* CEventWindow::GetABuildingName(int building)
{
    static const char* const kKeys[] = {"EYRSTRUSHIPYARD", "EYRSTRUBARRACK", "EYRSTRUBAILIFF", "EYRSTRUCITYR",
                                        "EYRSTRUCOURT"};
    if (building < 0 || building > 4)
        return "";
    return TextStrings.GetString(kKeys[building]);
}

const char* CEventWindow::GetButtonRollover(int button)
{
    static char buffer[kRolloverSize];
    // Emptied first, so a null event or a button without an action gives the empty text and not
    // the lines of the previous call.
    buffer[0] = 0;
    if (!event || button < 0 || button >= CGXGameEvent::kActions)
        return buffer;
    return EventActionText(*event, button, buffer, sizeof buffer);
}

void CEventWindow::Init()
{
    if (!event)
        return;
    const char* description = event->GetDescription();
    textWidth = TextWidth(std::strlen(description));
    // Leaves 32 on each side of the centred text column: a text width of 400 makes a window 464
    // wide.
    const int w = textWidth + 64;
    for (int n = 0; n < kParts; ++n) {
        const SlotStyle& s = kSlots[n];
        // Font, colour and width have to be in place before the texts are added, because the line
        // counts taken from the parts decide every position below.
        SetNewPart(n, LoadedFont(s.font), s.white ? Colour(255, 255, 255) : Colour(255, 189, 0), textWidth);
    }
    auto lineHeight = [this](int n) { return LineHeightOf(parts[n], kSlots[n].font); };
    auto linesOf = [this](int n) { return static_cast<int>(parts[n].lines.size()); };

    parts[1].AddText(event->GetEventName());
    parts[2].AddText(description);
    titleY = 32;
    descriptionY = 52 + linesOf(1) * lineHeight(1);

    // One action of 1 to 4 commands and no other: its effects say it all.
    const int countA = event->GetAction(0).GetSize();
    const bool onlyA = countA >= 1 && countA <= 4 && event->GetAction(1).GetSize() == 0 &&
                       event->GetAction(2).GetSize() == 0 && event->GetAction(3).GetSize() == 0;
    if (onlyA) {
        // Copied at once, since the rollover text lies in a shared buffer that the next call
        // overwrites.
        std::string info = GetButtonRollover(0);
        parts[3].AddText(info.c_str());
    } else {
        parts[3].AddText(TextStrings.GetString("EVENTBUTTON_INFO"));
    }
    // Each block starts where the lines above it end, plus a gap. A description at 74 with ten
    // lines of 18 puts the info at 74 + 180 + 21 = 275, and one info line of 18 puts the buttons
    // at 275 + 18 + 5 = 298.
    infoY = descriptionY + linesOf(2) * lineHeight(2) + 21;
    buttonsY = infoY + linesOf(3) * lineHeight(3) + 5;

    int y = buttonsY;
    buttons.clear();
    for (int a = 0; a < CGXGameEvent::kActions; ++a) {
        // An action without commands gets no button, and the following ones move up to close the
        // gap.
        if (event->GetAction(a).GetSize() == 0)
            continue;
        std::unique_ptr<CGXGenericButton> b = CaptionButton(event->GetButtonName(a), kFont14Bold, -1, textWidth);
        // The action's number, not the button's place in the row: when only the first and third
        // actions have commands, the second button still answers 2.
        b->id = a;
        b->MoveTo((w - b->GetWidth()) / 2, y);
        y += b->GetHeight() + 4;
        AddButton(b.release());
    }
    // Takes back the gap added after the last button; with no buttons none was added.
    if (!buttons.empty())
        y -= 4;
    if (buttons.size() == 1)
        buttons.front()->shortcut = kEnter;

    // Rounds up to a multiple of 16 and adds one more 16 below: y of 350 gives 352 + 16 = 368, and
    // y of 352 gives 368 as well.
    const int h = (y + 15) / 16 * 16 + 16;
    // Has to wait until the height is known, and has to come before the shields and texts, which
    // are drawn into the window's picture.
    CWindow::Init(nullptr, CPoint(w, h), 16);

    InitShield(country);
    // The same shield stands in both upper corners, 14 from the sides: in a window 464 wide a
    // shield 50 wide goes to x 14 and x 400.
    if (shield) {
        DrawSpriteAt(shield.get(), 14, 12, picture);
        DrawSpriteAt(shield.get(), width - shield->GetWidth() - 14, 12, picture);
    }
    // Indexed like parts; the zeros belong to parts the loop below does not print.
    const int slotY[kParts] = {0, titleY, descriptionY, infoY, 0, 0, 0, 0};
    for (int n = 1; n <= 3; ++n) {
        const CBoxPart& part = parts[n];
        if (!part.font || !picture)
            continue;
        // The same line height that the layout used, so the printed lines fill exactly the space
        // reserved for them.
        const int lh = lineHeight(n);
        for (size_t k = 0; k < part.lines.size(); ++k)
            part.font->PrintDropCenter(part.lines[k].c_str(), w / 2, slotY[n] + static_cast<int>(k) * lh, picture,
                                       part.colour);
    }
}

int CEventWindow::HandleButtonPressed(int button)
{
    if (!event || button < 0 || button >= CGXGameEvent::kActions)
        return 0;
    // The country must be set before the selection, because the selection is what hands the choice
    // on. Open keeps the same order for its own choice.
    event->SetCurrentCountry(LocalPlayer::Country());
    event->SetSelection(button);
    return 1;
}

int CEventWindow::Update(CGXEvent* e)
{
    const int answer = CInterfaceWindow::Update(e);
    // A press has already chosen: hands-off must not choose again.
    if (answer != 1 && CGXCheats::_isHandsOff && !buttons.empty()) {
        // Zero is the number of the first action, not an index into buttons.
        HandleButtonPressed(0);
        return 1;
    }
    if (answer != 0)
        return answer;
    // A window without buttons can never be answered, so it reports 1 by itself, even when there
    // is no event.
    if (buttons.empty())
        return 1;
    if (!e)
        return 0;
    // Left-button events and key releases that the base class left unanswered are reported as 3,
    // so a click beside the buttons is not mistaken for a choice, which answers 1.
    switch (e->GetType()) {
    case _CGXEVT_MOUSELBUP_:
    case _CGXEVT_MOUSELBDOWN_:
    case _CGXEVT_MOUSELBDOUBLECLICK_:
    case _CGXEVT_KEYUP_:
        return 3;
    default:
        return 0;
    }
}

void CEventWindow::Open(CGXGameEvent* e)
{
    // Without the interface (the world's headless runs) nobody could press
    // a button: the choice is made as hands-off makes it.
    if (!gpInterface) {
        if (e) {
            e->SetCurrentCountry(LocalPlayer::Country());
            e->SetSelection(0);
        }
        return;
    }
    auto* w = new CEventWindow(e);
    // Must follow at once: the constructor makes no buttons, and an Update before Init would
    // answer 1 as if the window were finished.
    w->Init();
}

void InstallEventWindow() { CGXGameEvent::SetLocalWindowOpener(CEventWindow::Open); }
