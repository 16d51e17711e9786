// The player messages: the table of the 179 message types with the player's
// choice for each (not shown, a dated log line, a box, a box that stops
// time), the one gateway every part of the game tells the player through
// (gMessageHandler.ShowMessage), and the message-settings page that edits
// the choices.
//
// Message texts are data a mod replaces: a text is formatted with the
// caller's arguments only when every conversion in it is "%s" (or "%%") and
// it asks for no more texts than the call gives; otherwise the text's key is
// shown instead (logged once). Lines are built without fixed buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using MessageType = int32_t;
using CGXCountryIDArg = int32_t;

// The local player's information windows, one per state, indexed by it (the
// detail boxes and log lines switch to one); -1 is "no switch".
enum CGXPlayerState : int32_t {
    GXPLAYERSTATE_NONE = -1,
    STATE_NONE = 0,
    STATE_SEA,
    STATE_DIPLOMACY,
    STATE_ARMY,
    STATE_COT,
    STATE_LAND_BATTLE,
    STATE_SIEGE,
    STATE_NAVAL_BATTLE,
    STATE_NAVY,
    STATE_PROVINCE,
    STATE_HPROVINCE,
    STATE_PURCHASE_ARMY,
    STATE_PURCHASE_NAVY,
    STATE_TREASURY,
    STATE_COLONIST,
    STATE_MERCHANT,
    STATE_PEACE_OFFER,
    STATE_RESOURCE,
    STATE_MISSION,
    STATE_LOANS,
    STATE_FINANCIAL,
    STATE_COUNTRY,
    STATE_LAND_MILITARY,
    STATE_NAVAL_MILITARY,
    STATE_RELIGION,
    STATE_DOMESTIC,
    STATE_MISSIONARY,
    STATE_VASSAL,
    STATE_COUNT
};

class CDate;
class CGXEvent;
class CMessageHandEntry;

// Writes the date as the player reads it: "%s %d, %d" with the localised
// month name (month taken modulo 12 into 0..11), the day of the real
// calendar month counted from 1, and the year. Always terminated, never
// longer than size - 1 characters. Answers out.
char* ConvertToLocaleTime(char* out, size_t size, const CDate& date);

// The box text of a key prefix: header; part 1; then parts 2 to 6 up to
// the first empty one.
std::string BuildBoxText(const std::string& prefix);

// A message shown in a box: what the handler asks the screen to open. The
// texts live as long as the call.
struct CMessageBoxRequest {
    MessageType type;
    CGXCountryIDArg country;
    int32_t kind;          // CMessageHandler::Kind of the type
    const char* category;  // the banner
    const char* text;      // the formatted message (an event's header and body cut at ';')
    const char* button1;
    const char* button2;
    int province;
    CGXPlayerState state;
};
// The interface opens the boxes; without an opener no box opens (the
// message still counts as shown).
using MessageBoxOpener = void (*)(const CMessageBoxRequest& request);
void SetMessageBoxOpener(MessageBoxOpener opener);

// The event-window kind's own window: a title, a sub-text, a body and the
// province its goto button centres on (0 or less: none). The three-text,
// one-province ShowMessage of a type of that kind opens it with the texts
// as given; without an opener nothing opens.
using EventWindowOpener = void (*)(const char* title, const char* subText, const char* body, int province);
void SetEventWindowOpener(EventWindowOpener opener);
EventWindowOpener GetEventWindowOpener();

class CMessageHandler {
public:
    static constexpr int kTypes = 179;

    // Box kinds.
    enum Kind : int32_t { kNormal = 0, kGoto = 1, kDetail = 2, kEvent = 3, kTab = 4 };

    // One row of the table: thirteen words.
    struct Row {
        int32_t id;
        int32_t kind;
        int32_t defaultBox;
        int32_t defaultShown;
        int32_t box;
        int32_t shown;
        int32_t savedBox;
        int32_t savedShown;
        int32_t defaultPause;
        int32_t pause;
        int32_t savedPause;
        const char* category;
        const char* key;
    };
    static Row _MessType[kTypes];

    CMessageHandler();
    ~CMessageHandler();
    CMessageHandler(const CMessageHandler&) = delete;
    CMessageHandler& operator=(const CMessageHandler&) = delete;

    // --- The table and the player's choices
    static const Row* GetRow(MessageType type);  // none outside 0..178
    // For a tab-kind type its current box flag, for every other kind 0.
    static int IsTab(MessageType type);
    // The choice 1 to 4 read from the current flags: shown 0 gives 1;
    // otherwise pause gives 4, box gives 3, else 2.
    static int GetChoice(MessageType type);
    // Writes a choice into the current flags (choice 1 keeps the box flag).
    static void SetChoice(MessageType type, int choice);
    // The label key of a choice for a type ("DISPLAY_TAB" for choice 2 of a
    // tab-kind type).
    static const char* ChoiceLabel(MessageType type, int choice);
    // The settings-page icon of a choice: none for 1.
    static const char* ChoiceIcon(int choice);
    // Copies the current flags into words 3+i (shown), 182+i (box) and
    // 361+i (pause) of gpSettings's record, and back. Read flags count as 0
    // or 1.
    static void UpdateSettings();
    static void InitMessages();
    // Puts every row back to its built-in values.
    static void ResetDefaults();
    // The flag words as the settings record numbers them: array 0 shown, 1
    // box, 2 pause.
    static int32_t Get(int array, int type);
    static void Set(int array, int type, int32_t value);

    // --- Showing messages. Texts a1..a5: a1 feeds only the box text, the log
    // text starts with a2 (types 149 and 151 with a province put a3 first).
    // Answers 0 when the type is not shown, else 1.
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, const char* a4,
                    CGXPlayerState s);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, CGXPlayerState s);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, CGXPlayerState s);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, CGXPlayerState s);
    int ShowMessage(MessageType t, CGXCountryIDArg c, CGXPlayerState s);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, const char* a4,
                    const char* a5, int province);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, const char* a4,
                    int province);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, int province);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, int province);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, int province);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, const char* a4,
                    const char* a5);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3, const char* a4);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2, const char* a3);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1, const char* a2);
    int ShowMessage(MessageType t, CGXCountryIDArg c, const char* a1);
    int ShowMessage(MessageType t, CGXCountryIDArg c);

    // Builds the type's text for its current box flag (the header and parts
    // joined by semicolons, or the log text) with the form of address put
    // in. Answers 0 (out untouched) when the type is not shown.
    static int FormatMessageA(MessageType type, std::string& out);
    // Replaces every "%t" by the form of address of the local player's
    // victory points; the scan goes on after the inserted text.
    static void InsertTitle(std::string& text);
    // Shows a finished text: a box of the type's kind when its box flag is
    // set, else a dated log line.
    static int DoMessage(MessageType type, CGXCountryIDArg country, const std::string& text, int province,
                         CGXPlayerState state);

    // Fills a message text with the caller's texts when the text's
    // conversions allow (see the top of this file); key names it.
    static std::string FillText(const std::string& key, const std::string& format,
                                const std::vector<const char*>& args);

    // --- The message-settings page (hosted by the in-game settings window).
    // The page's rows: type, row kind (0 message, 1 heading, 2 end) and the
    // heading key.
    struct SetupRow {
        int32_t type;
        int32_t rowKind;
        const char* heading;
    };
    static const std::vector<SetupRow>& SetupList();

    // The page as the player works it: the rows (headings and message rows
    // with their icons), the selected row, the radio choice and the buttons.
    struct PageRow {
        int32_t type;     // -1 for a heading
        std::string text; // heading text or the type's "%s_SETUP" text
        std::string icon; // the icon of the row's choice
        int clicked = 0;
    };
    void InitSetup(int parentX, int parentY, int parentW, int parentH);
    void RemoveSetup();
    int IsActive() const { return active; }
    // The page's input, by what the player did: a row clicked (index into
    // Rows(); a heading selects nothing), a radio choice, DEFAULT, OK and
    // CANCEL. Each answers like Update: 0, 3, or 1 when the page is done.
    int ClickRow(int row);
    int DropSelection();
    int ChooseRadio(int choice);
    int PressDefault();
    int PressOk();
    int PressCancel();
    const std::vector<PageRow>& Rows() const { return rows; }
    int GetSelectedType() const { return selectedType; }
    int GetRadioChoice() const { return radioChoice; }
    // Choice 1 is disabled while a tab-kind type is selected.
    int IsChoiceOneDisabled() const { return choiceOneDisabled; }
    // The page's OK, CANCEL and DEFAULT centres (x) and their top (y).
    int ButtonCentre(int which) const;  // 0 CANCEL, 1 DEFAULT, 2 OK
    int ButtonTop() const { return pageY + pageH - 48; }

private:
    void SetRadioFromType();
    void ApplyChoiceOneRule();

    int active = 0;
    int selectedType = -1;
    int previousRow = -1;
    int selectedRow = -1;
    int radioChoice = 0;
    int choiceOneDisabled = 0;
    int pageX = 0, pageY = 0, pageW = 0, pageH = 0;
    std::vector<PageRow> rows;
};

extern CMessageHandler gMessageHandler;
