/*
 * Wraps text into rows of lines, keeps the log panel's lines and rows, and shows chat lines until
 * their time is up. A received chat line goes on to LogText, which stores it, wraps it into a row
 * and opens the panel; later clicks travel from the panel's Update to the rows, where 3 means the
 * event was taken. Screen measures and clicks that lead elsewhere go through gMessageDisplay. Its
 * callbacks should be set before a panel is made, because the constructor reads the line heights
 * and asks for the widgets just once.
 */
#include "session/MessageLog.h"

#include <algorithm>

#include "Elements/Logging.h"

#include "foundation/History.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/GameAssembly.h"
#include "session/Timer.h"

HX_FILE_LOGGER(gChatLog);

CMessageDisplay gMessageDisplay;
CMessageHistoryList* gpLogHistory = nullptr;
CChatSlots gChatSlots;

namespace {
// Only events of these types are cast to CGXInputEvent; for the others key and position stay 0, so
// handlers must test the type before trusting the point.
bool IsInputType(uint32_t t) { return t == 12 || t == 13 || t == 14 || t == 15 || t == 17 || t == 18 || t == 19 || t == 21; }
}  // namespace

MessageInput MessageInput::From(CGXEvent* event)
{
    // A null event keeps type -1, which matches none of the handlers' cases.
    MessageInput in;
    if (!event)
        return in;
    in.type = static_cast<int>(event->GetType());
    if (IsInputType(event->GetType())) {
        const CGXInputEventData* d = static_cast<CGXInputEvent*>(event)->GetData();
        in.key = d->key;
        in.x = d->x;
        in.y = d->y;
    }
    return in;
}

namespace MessageDisplay {
int Width() { return gMessageDisplay.BackBufferWidth ? gMessageDisplay.BackBufferWidth() : 1024; }
int Height() { return gMessageDisplay.BackBufferHeight ? gMessageDisplay.BackBufferHeight() : 768; }
int LineHeight(const char* font) { return gMessageDisplay.LineHeight ? gMessageDisplay.LineHeight(font) : 16; }
int TextWidth(const char* font, const char* text)
{
    if (gMessageDisplay.TextWidth)
        return gMessageDisplay.TextWidth(font, text);
    return 7 * static_cast<int>(std::char_traits<char>::length(text));
}
}  // namespace MessageDisplay

// --- Word wrap

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& measure,
                                  const WrapOptions& options)
{
    std::vector<std::string> lines;
    std::string word, line;
    auto insertLine = [&] {
        lines.push_back(line);
        line.clear();
    };
    // Puts the pending word on the line, or starts a new line and answers 1. The sum must stay
    // below the width, and a word's trailing blank counts: at 7 pixels a character and width 70,
    // "aaaa " (35) and "bbbb " (35) make 70 and wrap, while a final "bbbb" (28) makes 63 and fits.
    auto addWord = [&]() -> int {
        if (measure(word) + measure(line) < width) {
            line += word;
            return 0;
        }
        if (line.empty() && !options.emptyLineBeforeWideFirstWord) {
            // A word wider than the row on a line of its own overhangs it.
            line = word;
            return 0;
        }
        insertLine();
        // The four blanks become part of the line, so they count when the next word is measured.
        line = "    " + word;
        return 1;
    };
    for (char ch : text) {
        if (ch == ' ') {
            word += ch;
            addWord();
            word.clear();
        } else if (ch == '\n' || ch == '\r') {
            // With keepWrappedLineOpen, a break right after a wrapped word stores nothing: in CR
            // LF the CR leaves the line open and the LF stores it, giving one line. Otherwise the
            // CR stores the line and the LF adds an empty one.
            const int wrapped = addWord();
            if (!wrapped || !options.keepWrappedLineOpen)
                insertLine();
            word.clear();
        } else {
            word += ch;
        }
    }
    // The last word has no blank or break to flush it. An empty remainder is dropped, so empty
    // text gives no lines and a row of height 0.
    addWord();
    if (!line.empty())
        insertLine();
    return lines;
}

// --- Rows

CMessageHandEntry::CMessageHandEntry(const char* font, const char* text, const char* icon, int width, int value)
    : CMessageHandEntry(font, text, icon, width, value, WrapOptions{false, true})
{
}

// The 20 pixels taken off the width are the icon column. Wrapping happens here once, so a row
// keeps its lines even if the font measure changes later.
CMessageHandEntry::CMessageHandEntry(const char* fontName, const char* text, const char* iconName, int width,
                                     int v, const WrapOptions& options)
    : value(v), wrapWidth(width - 20), font(fontName ? fontName : kFont14), icon(iconName ? iconName : "")
{
    const std::string f = font;
    lines = WrapText(text ? text : "", wrapWidth,
                     [&f](const std::string& s) { return MessageDisplay::TextWidth(f.c_str(), s.c_str()); },
                     options);
}

int CMessageHandEntry::GetHeight() const
{
    // Each line takes one pixel more than the font height: two lines at 16 pixels make 34.
    return static_cast<int>(lines.size()) * (MessageDisplay::LineHeight(font.c_str()) + 1);
}

bool CMessageHandEntry::IsWithin(int px, int py) const
{
    // Adding 20 restores the icon column. As both ends are inclusive, adjoining rows share an
    // edge: with one at y 0 of height 17 and the next at 17, a point at 17 is in both.
    return py >= y && py <= y + GetHeight() && px >= x && px <= x + GetWidth() + 20;
}

int CMessageHandEntry::Update(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (in.type == 14 && IsWithin(in.x, in.y))
        clicked = 1;
    return 0;
}

CGameLogEntry::CGameLogEntry(const char* font, const char* text, const char* icon, int width, int id)
    : CMessageHandEntry(font, text, icon, width, id, WrapOptions{true, false})
{
}

int CGameLogEntry::Update(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (!IsWithin(in.x, in.y))
        return 0;
    switch (in.type) {
    case 15:
        // Chat lines are logged with type -1, so a right click on one opens nothing but still
        // counts as taken.
        if (messageType >= 0 && gMessageDisplay.OpenProperties)
            gMessageDisplay.OpenProperties(messageType, in.x, in.y);
        return 3;
    case 14:
        return 3;
    case 19:
        // Province and window are independent: a line that has both centres the map first and then
        // switches the window.
        if (line && line->province != -1 && gMessageDisplay.CenterMapOn)
            gMessageDisplay.CenterMapOn(line->province);
        if (line && line->state != -1 && LocalPlayerExists() && gLocalPlayer.SwitchState)
            gLocalPlayer.SwitchState(line->state);
        return 3;
    default:
        return 0;
    }
}

uint32_t CGameLogEntry::TextColour() const
{
    const bool place = line && (line->province != -1 || line->state != -1);
    return highlighted && place ? 0xFFFFFF : 0xFFBD00;
}

// --- The panel

CMessageHistoryList::CMessageHistoryList()
    : lineHeight(MessageDisplay::LineHeight(kFont14)),
      bandHeight(5 * lineHeight + MessageDisplay::LineHeight(kFont14Bold))
{
    if (gMessageDisplay.MakeLogWidgets)
        widgets = gMessageDisplay.MakeLogWidgets(*this);
}

// The panel owns its widgets, rows and lines; a row merely points to its line.
CMessageHistoryList::~CMessageHistoryList()
{
    // The widgets' rows refer to the entries.
    delete widgets;
    for (CGameLogEntry* e : entries)
        delete e;
    for (CHistoryLog* l : lines)
        delete l;
}

// The band lies right of the side bar, which runs the screen's whole height
// at every screen size: under it the lines' beginnings would be hidden.
int CMessageHistoryList::GetStartPos() const { return kSideBarWidth; }
int CMessageHistoryList::GetWidth() const { return MessageDisplay::Width() - GetStartPos(); }
// With the headless measure the band is 5 * 16 + 16 = 96 high, so it starts at 768 - 96 - 16 =
// 656.
int CMessageHistoryList::BandTop() const { return MessageDisplay::Height() - bandHeight - 16; }
int CMessageHistoryList::ListX() const { return GetStartPos() + 8; }
int CMessageHistoryList::ListY() const { return MessageDisplay::Height() - 7 * lineHeight + lineHeight / 2; }
int CMessageHistoryList::ListWidth() const { return MessageDisplay::Width() - GetStartPos() - 40; }
// 264 is the side bar's 224 plus the 40 that ListWidth leaves free, so a row is as wide as the
// list; change them together.
int CMessageHistoryList::RowWidth() const { return MessageDisplay::Width() - 264; }
int CMessageHistoryList::ToggleY() const
{
    return open ? MessageDisplay::Height() - bandHeight - 15 : MessageDisplay::Height() - kToggleHeight;
}

void CMessageHistoryList::LogText(CHistoryLog* line, MessageType type)
{
    if (!line)
        return;
    // From here the panel owns the line and deletes it in RemoveTop or the destructor, so the
    // caller must pass one made with new and not delete it.
    lines.push_back(line);
    // The text is data (a mod's, a peer's chat): never a format.
    history("%s", line->text.c_str());
    if (LocalPlayerExists() && gLocalPlayer.AddHistory)
        gLocalPlayer.AddHistory(line->text.c_str());
    auto* row = new CGameLogEntry(kFont14, line->text.c_str(), nullptr, RowWidth(), 0);
    row->messageType = type;
    row->line = line;
    entries.push_back(row);
    if (widgets) {
        widgets->AddRow(row);
    } else {
        for (int i = 0; i < 5; ++i)
            ScrollDown();
    }
    // A new line opens the panel: toggle and panel stay in step.
    toggleUp = 1;
    open = 1;
    if (widgets)
        widgets->SetToggleUp(true);
}

void CMessageHistoryList::ScrollDown()
{
    // Moves down one row, but only while the rows from firstVisible on are taller than the list
    // and another row follows. Headless, five one-line rows need 85 of 80 pixels, so one step
    // leaves four (68) and further steps do nothing.
    int height = 0;
    for (size_t i = static_cast<size_t>(firstVisible); i < entries.size(); ++i)
        height += entries[i]->GetHeight();
    if (height > ListHeight() && firstVisible + 1 < static_cast<int>(entries.size()))
        ++firstVisible;
}

void CMessageHistoryList::RemoveTop()
{
    if (lines.empty())
        return;
    CGameLogEntry* row = entries.front();
    // Fetched before the row is deleted, as the line is needed afterwards. The lookup below relies
    // on row and line having been added as a pair by LogText.
    CHistoryLog* line = row->line;
    if (widgets)
        widgets->RemoveRow(row);
    entries.erase(entries.begin());
    lines.erase(std::find(lines.begin(), lines.end(), line));
    // The remaining rows move down one index, so this keeps the same row at the top of the view.
    if (firstVisible > 0)
        --firstVisible;
    delete row;
    delete line;
}

int CMessageHistoryList::Update(CGXEvent* event)
{
    if (widgets) {
        bool up = toggleUp != 0;
        // The toggle sees the event before the rows; its new state is taken over only when it
        // answers 3.
        if (widgets->UpdateToggle(event, up) == 3) {
            toggleUp = up ? 1 : 0;
            open = toggleUp;
            return 3;
        }
        return open ? widgets->UpdateRows(event) : 0;
    }
    const MessageInput in = MessageInput::From(event);
    const int tx = ToggleX(), ty = ToggleY();
    const bool onToggle = in.x >= tx && in.x < tx + kToggleWidth && in.y >= ty && in.y < ty + kToggleHeight;
    if ((in.type == 17 && onToggle) || (in.type == 21 && in.key == 'm')) {
        toggleUp = !toggleUp;
        // SaveOpenAndClose changes open alone, so the two flags can differ; copying the toggle
        // brings them together again.
        open = toggleUp;
        return 3;
    }
    // The press has already switched the panel, so the release and double click are swallowed
    // without switching it back.
    if ((in.type == 14 || in.type == 19) && onToggle)
        return 3;
    if (!open)
        return 0;
    int y = ListY();
    for (size_t i = static_cast<size_t>(firstVisible); i < entries.size(); ++i) {
        if (y >= ListY() + ListHeight())
            break;
        // IsWithin tests the row's own position, so each row must be placed before it gets the
        // event. The first row to answer nonzero ends the walk, so the upper one wins a shared
        // edge.
        entries[i]->MoveTo(ListX(), y);
        y += entries[i]->GetHeight();
        const int r = entries[i]->Update(event);
        if (r)
            return r;
    }
    return 0;
}

void CMessageHistoryList::DropWidgets()
{
    delete widgets;
    // The null sends later events and new lines down the headless path and keeps the destructor
    // from deleting the widgets twice.
    widgets = nullptr;
}

void CMessageHistoryList::Draw(CImage* image)
{
    if (widgets && image)
        widgets->Draw(image, open != 0);
}

int CMessageHistoryList::IsOver(int, int py) const { return open && py >= BandTop() ? 1 : 0; }

void ResetMessageHistory()
{
    // Pointers to the old panel, its rows or its lines are invalid after this; on the first call
    // the delete of null does nothing.
    delete gpLogHistory;
    gpLogHistory = new CMessageHistoryList;
}

void DeleteMessageHistory()
{
    delete gpLogHistory;
    gpLogHistory = nullptr;
}

// --- Chat lines

// The clock's animation tick counter (70 a second), which runs while the
// game is paused: a chat line stays 18 seconds.
static int32_t AnimNow() { return gpTimer ? static_cast<int32_t>(gpTimer->m_nAnimTicks) : 0; }

int CChatShowText::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (event->GetType() == 0) {
        auto* chat = static_cast<CGXChatEvent*>(event);
        const int sender = chat->GetData()->sender;
        std::string line;
        // The sender slot comes from the network: only a slot of the game
        // names a player.
        if (sender >= 0 && sender < CChatSlots::kSlots && !gChatSlots.slot[sender].name.empty()) {
            const CChatSlots::Slot& s = gChatSlots.slot[sender];
            line = s.name + " (" + CCountryDB::IDToName(s.country) + ") :";
        }
        line += chat->GetText();
        gChatLog.info("In-game chat line shown: %s", line.c_str());
        // 18 seconds at 70 ticks are 1260 ticks: a line received at tick 5000 goes at the first
        // type 25 event at or after 6260.
        const int32_t end = AnimNow() + 18 * 70;
        texts.push_back({line, end});
        // The log gets its own copy of the text, so the line stays there after it has left the
        // map.
        if (gpLogHistory)
            gpLogHistory->LogText(new CHistoryLog(line.c_str()), -1);
    } else if (event->GetType() == 25) {
        const int32_t now = AnimNow();
        texts.erase(std::remove_if(texts.begin(), texts.end(), [now](const ChatText& t) { return now >= t.end; }),
                    texts.end());
    }
    return 0;
}
