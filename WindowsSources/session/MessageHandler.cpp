/*
 * Keeps a row of flags for each message type and turns a type with its texts into a log line, a
 * box or both. The ShowMessage overloads pack their arguments into a Call; Show builds the text by
 * the row's flags, fills in the arguments and hands it to DoMessage, which writes the log or calls
 * the box opener. The settings page edits the same static table: InitSetup saves the flags,
 * choices apply at once, PressCancel puts the saved flags back and PressOk stores the table
 * through UpdateSettings. InitMessages reads the stored flags in again.
 */
#include "session/MessageHandler.h"

#include <cstdio>
#include <cstring>

#include "foundation/Date.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "session/MessageLog.h"
#include "session/GameAssembly.h"
#include "session/Settings.h"
#include "session/Timer.h"

#include "session/MessageTypes.inc"

// The table is static, so constructing a handler resets it for everyone. kBuiltIn is constexpr and
// therefore ready when this constructor runs before main.
CMessageHandler gMessageHandler;

namespace {
MessageBoxOpener gOpenBox = nullptr;
}  // namespace

void SetMessageBoxOpener(MessageBoxOpener opener) { gOpenBox = opener; }

namespace {
EventWindowOpener gOpenEventWindow = nullptr;
}
void SetEventWindowOpener(EventWindowOpener opener) { gOpenEventWindow = opener; }
EventWindowOpener GetEventWindowOpener() { return gOpenEventWindow; }

namespace {

// The stem becomes the row's key, from which the text keys are built by adding _LOG, _HEADER,
// _BTN1, _SETUP and the like. The box and shown values are written three times, to start the
// current, default and saved flags alike.
constexpr CMessageHandler::Row kBuiltIn[CMessageHandler::kTypes] = {
#define GX_MESSAGE_ROW(stem, kind, box, shown, category) \
    {0, kind, box, shown, box, shown, box, shown, 0, 0, 0, category, #stem},
    GX_MESSAGE_TYPES(GX_MESSAGE_ROW)
#undef GX_MESSAGE_ROW
};

const char* const kMonthKeys[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

std::string Text(const std::string& key) { return TextStrings.GetString(key.c_str()); }

int32_t Bit(int32_t v) { return v ? 1 : 0; }

}  // namespace

CMessageHandler::Row CMessageHandler::_MessType[CMessageHandler::kTypes];

char* ConvertToLocaleTime(char* out, size_t size, const CDate& date)
{
    if (!out || size == 0)
        return out;
    // The remainder of a negative number is negative in C++, so -1 becomes 11 only through the
    // addition. The year is not adjusted: month 12 turns into month 0 of the same year.
    int month = date.month % 12;
    if (month < 0)
        month += 12;
    CDate real(date.day, month, date.year);
    std::snprintf(out, size, "%s %d, %d", TextStrings.GetString(kMonthKeys[month]), real.GetJulianDays() + 1,
                  static_cast<int>(date.year));
    return out;
}

CMessageHandler::CMessageHandler() { ResetDefaults(); }

CMessageHandler::~CMessageHandler() { RemoveSetup(); }

void CMessageHandler::ResetDefaults()
{
    for (int t = 0; t < kTypes; ++t) {
        _MessType[t] = kBuiltIn[t];
        // The built-in rows all carry id 0; the index is written here, and the properties pop-up
        // takes its type from it.
        _MessType[t].id = t;
    }
}

const CMessageHandler::Row* CMessageHandler::GetRow(MessageType type)
{
    return type >= 0 && type < kTypes ? &_MessType[type] : nullptr;
}

int CMessageHandler::IsTab(MessageType type)
{
    const Row* r = GetRow(type);
    // The answer is the box flag and not just the kind: a tab row whose box flag is 0 answers 0 as
    // well.
    return r && r->kind == kTab ? r->box : 0;
}

int CMessageHandler::GetChoice(MessageType type)
{
    const Row* r = GetRow(type);
    if (!r)
        return 0;
    // shown is asked first, so a hidden row answers 1 whatever its box and pause flags hold.
    if (!r->shown)
        return 1;
    if (r->pause)
        return 4;
    return r->box ? 3 : 2;
}

void CMessageHandler::SetChoice(MessageType type, int choice)
{
    if (type < 0 || type >= kTypes)
        return;
    Row& r = _MessType[type];
    switch (choice) {
    // Hiding leaves the box flag as it was, since GetChoice does not look at it while shown is 0.
    // Setting shown alone later therefore brings back the earlier log or box display.
    case 1: r.shown = 0; r.pause = 0; break;
    case 2: r.box = 0; r.shown = 1; r.pause = 0; break;
    case 3: r.box = 1; r.shown = 1; r.pause = 0; break;
    case 4: r.box = 1; r.shown = 1; r.pause = 1; break;
    default: break;
    }
}

const char* CMessageHandler::ChoiceLabel(MessageType type, int choice)
{
    switch (choice) {
    case 1: return "DO_NOT_DISPLAY";
    case 2: return GetRow(type) && GetRow(type)->kind == kTab ? "DISPLAY_TAB" : "DISPLAY_IN_LOG";
    case 3: return "DISPLAY_IN_BOX";
    case 4: return "DISPLAY_PAUSE";
    default: return "";
    }
}

const char* CMessageHandler::ChoiceIcon(int choice)
{
    switch (choice) {
    case 2: return "GFX/settings/msg_setting_log.bmp";
    case 3: return "GFX/settings/msg_setting_box.bmp";
    case 4: return "GFX/settings/msg_setting_pause.bmp";
    default: return "";
    }
}

void CMessageHandler::UpdateSettings()
{
    if (!gpSettings)
        return;
    for (int t = 0; t < kTypes; ++t) {
        // The array numbers 0, 1 and 2 mean shown, box and pause; InitMessages, Get and Set use
        // the same order, and stored flags would change meaning if one of them differed.
        gpSettings->SetMessageWord(0, t, _MessType[t].shown);
        gpSettings->SetMessageWord(1, t, _MessType[t].box);
        gpSettings->SetMessageWord(2, t, _MessType[t].pause);
    }
}

void CMessageHandler::InitMessages()
{
    if (!gpSettings)
        return;
    // The record is a file the player (or anybody) can change: a flag is
    // whatever is not zero.
    for (int t = 0; t < kTypes; ++t) {
        _MessType[t].shown = Bit(gpSettings->GetMessageWord(0, t));
        _MessType[t].box = Bit(gpSettings->GetMessageWord(1, t));
        _MessType[t].pause = Bit(gpSettings->GetMessageWord(2, t));
    }
}

int32_t CMessageHandler::Get(int array, int type)
{
    const Row* r = GetRow(type);
    if (!r)
        return 0;
    switch (array) {
    case 0: return r->shown;
    case 1: return r->box;
    case 2: return r->pause;
    default: return 0;
    }
}

void CMessageHandler::Set(int array, int type, int32_t value)
{
    if (type < 0 || type >= kTypes)
        return;
    switch (array) {
    case 0: _MessType[type].shown = Bit(value); break;
    case 1: _MessType[type].box = Bit(value); break;
    case 2: _MessType[type].pause = Bit(value); break;
    default: break;
    }
}

// --- Texts

std::string BuildBoxText(const std::string& prefix)
{
    // The result has at most seven pieces and six semicolons, as many parts as InsertText of the
    // decorated boxes takes.
    std::string out = Text(prefix + "_HEADER") + ";" + Text(prefix + "_1");
    for (int n = 2; n <= 6; ++n) {
        const std::string part = Text(prefix + "_" + std::to_string(n));
        if (part.empty())
            break;
        out += ";" + part;
    }
    return out;
}

void CMessageHandler::InsertTitle(std::string& text)
{
    // 250 points give level 2 and the key MESS_MASTERCALL3. Levels are held between 0 and 5, so
    // the keys run from 1 to 6; without a local player or its VictoryPoints hook the first is
    // used.
    int level = LocalPlayerExists() && gLocalPlayer.VictoryPoints ? gLocalPlayer.VictoryPoints() / 100 : 0;
    if (level < 0)
        level = 0;
    if (level > 5)
        level = 5;
    char key[32];
    std::snprintf(key, sizeof key, "MESS_MASTERCALL%d", level + 1);
    const std::string title = Text(key);
    // The scan goes on after the inserted form of address: a form that
    // itself holds "%t" must not be expanded again and again.
    size_t from = 0;
    while ((from = text.find("%t", from)) != std::string::npos) {
        text.replace(from, 2, title);
        from += title.size();
    }
}

int CMessageHandler::FormatMessageA(MessageType type, std::string& out)
{
    const Row* r = GetRow(type);
    // A hidden or unknown type answers 0 and leaves out untouched, so the caller must test the
    // result before using the text.
    if (!r || !r->shown)
        return 0;
    const std::string key = r->key;
    // The box flag alone decides which text is built, which is why Show changes it for a moment to
    // get the log form.
    if (r->box) {
        out = BuildBoxText(key);
    } else {
        out = Text(key + "_LOG");
    }
    // The title goes in before FillText runs, because FillText refuses a text that still holds a
    // conversion such as "%t".
    InsertTitle(out);
    return 1;
}

std::string CMessageHandler::FillText(const std::string& key, const std::string& format,
                                      const std::vector<const char*>& args)
{
    // Every conversion must be a plain "%s" (a "%%" is a percent sign), and
    // there must be no more of them than texts given; the texts then fill
    // them in order.
    size_t wanted = 0;
    bool ok = true;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (next == '%') {
            ++i;
        } else if (next == 's') {
            ++wanted;
            ++i;
        } else {
            ok = false;
            break;
        }
    }
    // Texts beyond those wanted are ignored. "%s took %s, 100%%" with A and B wants two and gives
    // "A took B, 100%"; with A alone the whole text is refused and the key is returned.
    if (ok && wanted <= args.size()) {
        std::string out;
        size_t arg = 0;
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') {
                // Reading i + 1 stays inside the text because the first loop has already refused a
                // lone percent sign at the end.
                out += format[i];
            } else if (format[i + 1] == '%') {
                out += '%';
                ++i;
            } else {
                out += args[arg] ? args[arg] : "";
                ++arg;
                ++i;
            }
        }
        return out;
    }
    // The shared formatter logs the refused key once and answers it.
    char unused[2];
    FormatWith(unused, sizeof unused, key.c_str(), "%n", {});
    return key;
}

int CMessageHandler::DoMessage(MessageType type, CGXCountryIDArg country, const std::string& text, int province,
                               CGXPlayerState state)
{
    const Row* r = GetRow(type);
    if (!r)
        return 0;
    // shown is not tested here; Show has done that through FormatMessageA, and a direct caller has
    // to do it himself.
    if (r->box) {
        const std::string key = r->key;
        const std::string b1 = Text(key + "_BTN1");
        const std::string b2 = Text(key + "_BTN2");
        // The pointers lead into strings that end with this call or belong to the caller, so an
        // opener that needs them later must copy them.
        if (gOpenBox)
            gOpenBox({type, country, r->kind, r->category, text.c_str(), b1.c_str(), b2.c_str(), province, state});
        return 1;
    }
    char date[128];
    ConvertToLocaleTime(date, sizeof date, gpTimer ? gpTimer->GetDate() : CDate());
    auto* line = new CHistoryLog((std::string(date) + " : " + text).c_str());
    line->province = province;
    line->state = state;
    // The line passes to the history, which is why it is deleted here only when there is none.
    if (gpLogHistory)
        gpLogHistory->LogText(line, type);
    else
        delete line;
    return 1;
}

namespace {

// What one overload passes: the box texts, the log texts (nullopt-like flag
// for unformatted), the province and the state.
struct Call {
    std::vector<const char*> all;
    bool logFormatted;
    std::vector<const char*> log;
    bool boxFormatted;
    int province;
    CGXPlayerState state;
};

int Show(MessageType type, CGXCountryIDArg country, const Call& call)
{
    const CMessageHandler::Row* r = CMessageHandler::GetRow(type);
    std::string text;
    if (!CMessageHandler::FormatMessageA(type, text))
        return 0;
    const std::string key = r->key;
    auto logText = [&](const std::string& built) {
        // An unformatted text skips FillText, so its percent signs go out as they stand.
        return call.logFormatted ? CMessageHandler::FillText(key + "_LOG", built, call.log) : built;
    };
    if (r->box) {
        // A box message is also logged. FormatMessageA and DoMessage both follow the box flag, so
        // it is cleared to build and write the log line, then set again before the box text is
        // built. Leaving in between would turn the type into a log-only one.
        CMessageHandler::_MessType[type].box = 0;
        CMessageHandler::FormatMessageA(type, text);
        CMessageHandler::DoMessage(type, country, logText(text), call.province, call.state);
        CMessageHandler::_MessType[type].box = 1;
        CMessageHandler::FormatMessageA(type, text);
        const std::string box =
            call.boxFormatted ? CMessageHandler::FillText(key + "_HEADER", text, call.all) : text;
        CMessageHandler::DoMessage(type, country, box, call.province, call.state);
    } else {
        CMessageHandler::DoMessage(type, country, logText(text), call.province, call.state);
    }
    return 1;
}

constexpr CGXPlayerState kNoState = GXPLAYERSTATE_NONE;

}  // namespace

int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 const char* a4, CGXPlayerState s)
{
    // The box gets all the texts but the log starts at a2, so the first "%s" of the _LOG text is
    // a2 while that of the box text is a1. The other overloads with two or more texts leave a1 out
    // of the log in the same way.
    return Show(t, c, {{a1, a2, a3, a4}, true, {a2, a3, a4}, true, -1, s});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 CGXPlayerState s)
{
    return Show(t, c, {{a1, a2, a3}, true, {a2, a3}, true, -1, s});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, CGXPlayerState s)
{
    return Show(t, c, {{a1, a2}, true, {a2}, true, -1, s});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, CGXPlayerState s)
{
    // With one text nothing is left for the log, so its text is used unformatted. The -1 takes the
    // place of a province.
    return Show(t, c, {{a1}, false, {}, true, -1, s});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, CGXPlayerState s)
{
    return Show(t, c, {{}, false, {}, false, -1, s});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 const char* a4, const char* a5, int province)
{
    return Show(t, c, {{a1, a2, a3, a4, a5}, true, {a2, a3, a4, a5}, true, province, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 const char* a4, int province)
{
    return Show(t, c, {{a1, a2, a3, a4}, true, {a2, a3, a4}, true, province, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 int province)
{
    // The event-window kind shows its three texts in a window of its own.
    if (const Row* r = GetRow(t); r && r->kind == kEvent) {
        if (gOpenEventWindow)
            gOpenEventWindow(a1 ? a1 : "", a2 ? a2 : "", a3 ? a3 : "", province);
        return 1;
    }
    // The two "they" combat types name the places the other way round.
    if (t == 149 || t == 151)
        return Show(t, c, {{a1, a2, a3}, true, {a3, a2}, true, province, kNoState});
    return Show(t, c, {{a1, a2, a3}, true, {a2, a3}, true, province, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, int province)
{
    return Show(t, c, {{a1, a2}, true, {a2}, true, province, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, int province)
{
    return Show(t, c, {{a1}, false, {}, true, province, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 const char* a4, const char* a5)
{
    return Show(t, c, {{a1, a2, a3, a4, a5}, true, {a2, a3, a4, a5}, true, -1, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3,
                                 const char* a4)
{
    return Show(t, c, {{a1, a2, a3, a4}, true, {a2, a3, a4}, true, -1, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3)
{
    return Show(t, c, {{a1, a2, a3}, true, {a2, a3}, true, -1, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2)
{
    return Show(t, c, {{a1, a2}, true, {a2}, true, -1, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1)
{
    return Show(t, c, {{a1}, false, {}, true, -1, kNoState});
}
int CMessageHandler::ShowMessage(MessageType t, CGXCountryIDArg c)
{
    return Show(t, c, {{}, false, {}, false, -1, kNoState});
}

// --- The message-settings page

const std::vector<CMessageHandler::SetupRow>& CMessageHandler::SetupList()
{
    // The list is built once, at the first call, and its order is the order of the page's rows.
    static const std::vector<SetupRow> list = [] {
        std::vector<SetupRow> l;
        auto heading = [&](const char* key) { l.push_back({0, 1, key}); };
        auto range = [&](int from, int to) {
            for (int t = from; t <= to; ++t)
                l.push_back({t, 0, nullptr});
        };
        heading("HEADER_MISSIONS_AND_MONARCHS");
        // 157 and 158 stand here and again under religion, so a type does not point to a single
        // row of the page. Type 1 is in none of the groups.
        for (int t : {0, 2, 3, 4, 5, 6, 174, 175, 157, 158, 7, 8})
            l.push_back({t, 0, nullptr});
        heading("HEADER_ECONOMICAL");
        range(9, 38);
        heading("HEADER_DIPLOMATIC");
        range(39, 121);
        heading("HEADER_BATTLES_AND_MILITARY");
        range(122, 156);
        heading("HEADER_RELIGION");
        range(157, 162);
        heading("HEADER_COLONIZATION_AND_EXPLORATION");
        range(163, 173);
        range(176, 178);
        // The last entry is an end mark, not a message: its type lies one past the table, and
        // InitSetup stops before using it.
        l.push_back({kTypes, 2, nullptr});
        return l;
    }();
    return list;
}

void CMessageHandler::InitSetup(int parentX, int parentY, int parentW, int parentH)
{
    RemoveSetup();
    pageX = parentX;
    pageY = parentY;
    pageW = parentW;
    pageH = parentH;
    // The flags of the whole table are saved, not just those of listed types, because PressCancel
    // restores every row.
    for (Row& r : _MessType) {
        r.savedBox = r.box;
        r.savedShown = r.shown;
        r.savedPause = r.pause;
    }
    for (const SetupRow& s : SetupList()) {
        if (s.rowKind == 2)
            break;
        PageRow row;
        if (s.rowKind == 1) {
            // A type of -1 marks a heading; the click and radio code tests for it before touching
            // the table.
            row.type = -1;
            row.text = Text(s.heading);
        } else {
            row.type = s.type;
            const std::string setupKey = std::string(_MessType[s.type].key) + "_SETUP";
            row.text = Text(setupKey);
            row.icon = ChoiceIcon(GetChoice(s.type));
        }
        rows.push_back(std::move(row));
    }
    previousRow = -1;
    selectedRow = -1;
    selectedType = -1;
    radioChoice = 0;
    choiceOneDisabled = 0;
    active = 1;
}

void CMessageHandler::RemoveSetup()
{
    rows.clear();
    active = 0;
    selectedType = -1;
    selectedRow = -1;
    previousRow = -1;
}

int CMessageHandler::ButtonCentre(int which) const
{
    // Positions 0, 1 and 2 lie at one, two and three quarters of the page: for a page at 10 that
    // is 400 wide, at 110, 210 and 310.
    const int q = pageW / 4;
    return pageX + (which + 1) * q;
}

void CMessageHandler::SetRadioFromType() { radioChoice = GetChoice(selectedType); }

void CMessageHandler::ApplyChoiceOneRule()
{
    const Row* r = GetRow(selectedType);
    choiceOneDisabled = r && r->kind == kTab ? 1 : 0;
    // A tab kind cannot be hidden, so a radio standing on choice 1 is set to 0, which selects none
    // of the four.
    if (choiceOneDisabled && radioChoice == 1)
        radioChoice = 0;  // released
}

int CMessageHandler::ClickRow(int row)
{
    if (!active || row < 0 || row >= static_cast<int>(rows.size()))
        return 0;
    // The row is noted even for a heading, but selectedType and the clicked mark stay with the
    // last message row. PressDefault thus still acts on that type, while ChooseRadio no longer
    // reaches the table.
    selectedRow = row;
    // A heading is no row in hand: nothing is selected by it.
    if (rows[row].type < 0)
        return 3;
    if (previousRow != row) {
        if (previousRow >= 0)
            rows[previousRow].clicked = 0;
        previousRow = row;
    }
    rows[row].clicked = 1;
    // Another click on the same type keeps the radio as it stands instead of reading it from the
    // table again.
    if (rows[row].type != selectedType) {
        selectedType = rows[row].type;
        SetRadioFromType();
        ApplyChoiceOneRule();
    }
    return 3;
}

int CMessageHandler::DropSelection()
{
    if (!active)
        return 0;
    // Only the row is dropped. selectedType stays, so PressDefault can still reset the type,
    // though without a row whose icon it could change.
    selectedRow = -1;
    return 3;
}

int CMessageHandler::ChooseRadio(int choice)
{
    if (!active || choice < 1 || choice > 4)
        return 0;
    if (choice == 1 && choiceOneDisabled)
        return 0;
    radioChoice = choice;
    // The choice reaches the table only while the list holds a selected
    // message row.
    if (selectedRow >= 0 && rows[selectedRow].type >= 0) {
        rows[selectedRow].icon = ChoiceIcon(choice);
        ApplyChoiceOneRule();
        SetChoice(selectedType, choice);
    }
    return 3;
}

int CMessageHandler::PressDefault()
{
    if (!active)
        return 0;
    if (selectedType < 0)
        return 3;
    Row& r = _MessType[selectedType];
    r.box = r.defaultBox;
    r.shown = r.defaultShown;
    r.pause = r.defaultPause;
    // The radio is derived from the row, so this must follow the assignments above, and the icon
    // below in turn needs the new radio.
    SetRadioFromType();
    if (selectedRow >= 0 && rows[selectedRow].type >= 0)
        rows[selectedRow].icon = ChoiceIcon(radioChoice);
    ApplyChoiceOneRule();
    return 3;
}

int CMessageHandler::PressOk()
{
    if (!active)
        return 0;
    // The table already holds the choices; only storing is left, and it is skipped when no message
    // row has been clicked since InitSetup. The page stays active until RemoveSetup.
    if (selectedType >= 0) {
        SetRadioFromType();
        UpdateSettings();
    }
    return 1;
}

int CMessageHandler::PressCancel()
{
    if (!active)
        return 0;
    // Changes to all types since InitSetup are undone, not just those to the selected one. The
    // stored settings need no undoing, since choices do not reach them before PressOk.
    for (Row& r : _MessType) {
        r.box = r.savedBox;
        r.shown = r.savedShown;
        r.pause = r.savedPause;
    }
    return 1;
}
