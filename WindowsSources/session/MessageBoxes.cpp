/*
 * Builds the message windows, keeps them on one shared list and feeds them events. Route offers an
 * event to the front window first; a window's Update answers 0 to pass it on, 3 to take it and 1
 * to be deleted. The decorated boxes need a fixed order: InsertText splits the text into parts,
 * Init sizes the window from them, and the buttons come last because they are placed from the
 * window's edges. Deleting a window also takes it off the list. The properties pop-up writes
 * straight into the table of CMessageHandler.
 */
#include "session/MessageBoxes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/List.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "session/PlayerStandIns.h"

namespace {

std::string Text(const std::string& key) { return TextStrings.GetString(key.c_str()); }

// MessageInput::From casts to CGXInputEvent on this answer alone, so a type belongs here only if
// its events are of that class.
bool IsInputType(uint32_t t) { return t == 12 || t == 13 || t == 14 || t == 15 || t == 17 || t == 18 || t == 19 || t == 21; }

// The fonts must be the ones InsertText wraps each part with: Init multiplies line counts by these
// heights, and another font would give a window that does not fit its text.
int PartLineHeight(int part)
{
    return MessageDisplay::LineHeight(part == 1 ? "GFX/fonts/garamond20bold.bmp"
                                                : (part == 3 || part == 5) ? kFont14Bold : kFont14);
}

// Time stops for a pausing box only in a running single-player game.
bool SinglePlayerGame()
{
    const bool started = gMessageDisplay.GameStarted ? gMessageDisplay.GameStarted() : gpGame && gpGame->m_bStarted;
    return started && !CGXGame::IsMultiPlayer() && gpPlayer;
}

std::vector<CMessageWindow*>& WindowList()
{
    static std::vector<CMessageWindow*> list;
    return list;
}

// Only the remainder by 8 is used, so the ninth window placed by InitWindow gets the offset of the
// first again.
int gNextDefault = 0;

}  // namespace

MessageInput MessageInput::From(CGXEvent* event)
{
    // For a null event, or one that is not of an input type, key, x and y keep their initial
    // values; type alone tells whether they mean anything.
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

// --- Buttons and windows

CMessageButton::CMessageButton(const char* text, const char* font, int key)
    : caption(text ? text : ""), shortcut(key)
{
    // Sized to the caption, as the generic buttons are.
    w = MessageDisplay::TextWidth(font, caption.c_str()) + 32;
    h = MessageDisplay::LineHeight(font) + 8;
}

int CMessageButton::Update(CGXEvent* event)
{
    // fired describes this one event, so the caller has to read it before the button sees another.
    fired = 0;
    const MessageInput in = MessageInput::From(event);
    if (disabled)
        return (in.type == 14 || in.type == 17 || in.type == 19) && Within(in.x, in.y) ? 3 : 0;
    // The shortcut works wherever the pointer is, hence its place before the Within test. A
    // shortcut of -1 switches it off.
    if (in.type == 21 && shortcut >= 0 && in.key == shortcut) {
        fired = 1;
        return 3;
    }
    if (!Within(in.x, in.y))
        return 0;
    switch (in.type) {
    case 17:
        down = 1;
        return 3;
    case 14:
        // Type 14 fires only if a type 17 over this button has set down before; otherwise it is
        // taken but leaves fired at 0.
        if (down)
            fired = 1;
        down = 0;
        return 3;
    case 19:
        return 3;
    default:
        return 0;
    }
}

// This removal lets Route notice that a window has gone during its loop, and it makes the loop in
// CloseAll end.
CMessageWindow::~CMessageWindow() { MessageWindows::Remove(this); }

int CMessageWindow::Update(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    return (in.type == 17 || in.type == 14) && isWithin(in.x, in.y) ? 3 : 0;
}

void CMessageWindow::InitWindow(int width, int height, int tile)
{
    // The next default position: a small cascade from the screen's middle.
    const int px = std::max(0, (MessageDisplay::Width() - width) / 2 + 16 * (gNextDefault % 8));
    // On a screen 600 high, a window 200 high starts from 133, and the fourth one placed is moved
    // by 48 to 181. A window larger than the screen is kept from starting at a negative position.
    const int py = std::max(0, (MessageDisplay::Height() - height) / 3 + 16 * (gNextDefault % 8));
    ++gNextDefault;
    InitWindowAt(px, py, width, height, tile);
}

void CMessageWindow::InitWindowAt(int px, int py, int width, int height, int tile)
{
    x = px;
    y = py;
    requestedW = width;
    requestedH = height;
    // The size is rounded down to whole tiles, so 155 with a tile of 8 becomes 152; a tile of 0 or
    // less leaves it as asked.
    w = tile > 0 ? width / tile * tile : width;
    h = tile > 0 ? height / tile * tile : height;
}

void MessageWindows::Add(CMessageWindow* window)
{
    if (window && std::find(WindowList().begin(), WindowList().end(), window) == WindowList().end())
        WindowList().push_back(window);
}

void MessageWindows::Remove(CMessageWindow* window)
{
    auto& l = WindowList();
    l.erase(std::remove(l.begin(), l.end(), window), l.end());
}

int MessageWindows::Route(CGXEvent* event)
{
    // Front to back: the last added is in front. A copy, since answers
    // delete windows and handlers may open new ones.
    const std::vector<CMessageWindow*> copy = WindowList();
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        // An earlier Update in this loop may have deleted this window, so the pointer is looked up
        // in the live list before it is followed.
        if (std::find(WindowList().begin(), WindowList().end(), *it) == WindowList().end())
            continue;
        const int r = (*it)->Update(event);
        // The window is deleted here, after its Update has returned, so an Update that wants to
        // close must answer 1 and not delete itself.
        if (r == 1) {
            delete *it;
            return 3;
        }
        if (r)
            return r;
    }
    return 0;
}

void MessageWindows::CloseAll()
{
    while (!WindowList().empty())
        delete WindowList().back();
}

const std::vector<CMessageWindow*>& MessageWindows::List() { return WindowList(); }

// --- Plain box

CMessageBox::CMessageBox(const char* text, int seconds) { Layout(nullptr, text, seconds); }

CMessageBox::CMessageBox(const char* header, const char* text, int seconds) { Layout(header ? header : "", text, seconds); }

CMessageBox::~CMessageBox() = default;

void CMessageBox::Layout(const char* header, const char* text, int seconds)
{
    const std::string t = text ? text : "";
    this->header = header ? header : "";
    this->text = t;
    const int lh = MessageDisplay::LineHeight(kFont14);
    // The text is wrapped at 300, which stays inside the 352 that InitWindow makes of a width of
    // 364 with tiles of 16.
    lines = static_cast<int>(WrapText(t, 300,
                                      [](const std::string& s) { return MessageDisplay::TextWidth(kFont14, s.c_str()); },
                                      WrapOptions{true, false})
                                 .size());
    if (lines == 0 && !header)
        InitWindow(MessageDisplay::TextWidth(kFont14, t.c_str()) + 64, 64, 16);
    else
        InitWindow(364, (lines + 1) * lh + 80, 16);
    ok = std::make_unique<CMessageButton>(Text("OK").c_str(), kFont14Bold, 13);
    timer = std::make_unique<CPlayerInfoTimer>(seconds);
    MessageWindows::Add(this);
}

int CMessageBox::Update(CGXEvent* event)
{
    // The button is placed again before each event so that it follows a box whose x or y has
    // changed.
    ok->MoveTo(x + (w - ok->w) / 2, y + h - ok->h - 8);
    const int r = ok->Update(event);
    if (ok->fired || timer->Update(event))
        return 1;
    return r ? r : CMessageWindow::Update(event);
}

// --- Decorated box

CNiceMsgBoxBase::CNiceMsgBoxBase(CGXCountryIDArg c) : country(c) { MessageWindows::Add(this); }

CNiceMsgBoxBase::~CNiceMsgBoxBase() = default;

void CNiceMsgBoxBase::SetBanner(const char* code)
{
    std::snprintf(banner, sizeof banner, "%s", code ? code : "");
}

void CNiceMsgBoxBase::InsertText(const char* text)
{
    const std::string t = text ? text : "";
    int part = 0;
    auto add = [&](std::string piece) {
        // Capitals are made before the wrapping because their width changes where lines break. The
        // cast is needed since toupper takes no negative values other than EOF.
        if (part == 3 || part == 5)
            for (char& ch : piece)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const char* font = part == 1 ? "GFX/fonts/garamond20bold.bmp" : (part == 3 || part == 5) ? kFont14Bold : kFont14;
        for (std::string& line : WrapText(piece, 160,
                                          [font](const std::string& s) { return MessageDisplay::TextWidth(font, s.c_str()); },
                                          WrapOptions{true, false}))
            parts[part].push_back(std::move(line));
    };
    size_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // An empty piece still uses up its part number: "A;B;;C" fills parts 0, 1 and 3 and adds
        // an empty piece to part 2.
        if (t[i] != ';')
            continue;
        add(t.substr(start, i - start));
        start = i + 1;
        if (part == 6)
            return;  // the seventh semicolon ends the text
        ++part;
    }
    // The last piece has no semicolon to close it. A text without a single semicolon lands whole
    // in part 0.
    add(t.substr(start));
}

void CNiceMsgBoxBase::Init()
{
    // Parts 0 and 1 do not change the height. An empty later part still adds 5, and one with two
    // lines of height 15 adds 35.
    int height = 116;
    for (int p = 2; p < kParts; ++p)
        height += static_cast<int>(parts[p].size()) * PartLineHeight(p) + 5;
    InitWindow(kWidth, height, 16);
}

std::string CNiceMsgBoxBase::BannerFile() const { return std::string("GFX/Map/Shields/shield_flarp_") + banner + ".bmp"; }

std::string CNiceMsgBoxBase::ShieldFile() const
{
    // The range is tested before the array is read, since country can be -1, as in a question box
    // opened without a player.
    const CGXCountry* c = country >= 0 && country < CGXCountry::kSlots ? CGXCountry::_pCountry[country] : nullptr;
    return c ? std::string("GFX/Map/Shields/shield_") + c->GetTag() + ".bmp" : std::string();
}

int CNiceMsgBoxBase::AddCountryList(std::string& out, const CGXCountryList* list, CGXCountryIDArg skip1,
                                    CGXCountryIDArg skip2)
{
    if (!list)
        return 0;
    int result = 0;
    std::vector<int> named;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next()) {
        const int c = *it;
        // The result tells whether skip1 or skip2 was met in the list, not how many names were
        // written.
        if (c == skip1 || c == skip2) {
            result = 1;
            continue;
        }
        if (c >= 0 && c < CGXCountry::kSlots && CGXCountry::_pCountry[c])
            named.push_back(c);
    }
    // The names are gathered first because the separator depends on how many are left: three give
    // a comma, then INVAND; two give INVAND alone. No blanks are added around INVAND, so its text
    // has to bring them.
    const int n = static_cast<int>(named.size());
    for (int i = 0; i < n; ++i) {
        out += CCountryDB::IDToName(named[i]);
        if (i < n - 2)
            out += ", ";
        else if (i == n - 2)
            out += TextStrings.GetString("INVAND");
    }
    return result;
}

int CNiceMsgBoxBase::AddCountryList(char* out, int size, const CGXCountryList* list, CGXCountryIDArg skip1,
                                    CGXCountryIDArg skip2)
{
    if (!out || size <= 0)
        return 0;
    // out is read before it is written, so it must already hold a terminated string; the list is
    // appended and the whole cut to size - 1 characters.
    std::string s = out;
    const int r = AddCountryList(s, list, skip1, skip2);
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
    return r;
}

// --- Pausing box and its kinds

CNiceMsgBoxBasePause::CNiceMsgBoxBasePause(MessageType t, CGXCountryIDArg c) : CNiceMsgBoxBase(c), type(t)
{
    // tookHold records the hold because the row's pause flag can change while the box is open, so
    // the destructor cannot rely on it.
    const CMessageHandler::Row* r = CMessageHandler::GetRow(t);
    if (SinglePlayerGame() && r && r->pause) {
        gpPlayer->HoldTimeStop();
        tookHold = 1;
    }
}

CNiceMsgBoxBasePause::~CNiceMsgBoxBasePause()
{
    // Each box gives back only the hold it took: time runs again when the
    // last pausing box closes.
    if (tookHold && gpPlayer && !CGXGame::IsMultiPlayer())
        gpPlayer->ReleaseTimeStop();
}

int CNiceMsgBoxBasePause::RightClick(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (in.type != 15 || !isWithin(in.x, in.y))
        return 0;
    // Without a handler the pop-up is made here and its pointer dropped: its constructor puts it
    // on the window list, through which it is later deleted.
    if (gMessageDisplay.OpenProperties)
        gMessageDisplay.OpenProperties(type, in.x, in.y);
    else
        new CMessageProp(type, in.x, in.y);
    return 3;
}

namespace {

// No shortcuts while the player types a chat line in a network game: Return
// and Space belong to the chat.
bool ChatOpen() { return CGXGame::IsMultiPlayer() && gpPlayer && gpPlayer->chatOpen; }

// Two buttons are centred at a quarter and three quarters of the width: in a box at x 100 that is
// 320 wide, at 180 and 340.
void PlaceButtons(const CMessageWindow& box, CMessageButton* close, CMessageButton* second)
{
    if (!second) {
        close->MoveTo(box.x + box.w / 2 - close->w / 2, box.y + box.h - close->h - 16);
        return;
    }
    close->MoveTo(box.x + box.w / 2 - box.w / 4 - close->w / 2, box.y + box.h - close->h - 16);
    second->MoveTo(box.x + box.w / 2 + box.w / 4 - second->w / 2, box.y + box.h - second->h - 16);
}

}  // namespace

void CMessageBoxNormal::InitBox(const char* caption)
{
    Init();
    close = std::make_unique<CMessageButton>(caption, kFont14Bold, 13);
    PlaceButtons(*this, close.get(), nullptr);
}

int CMessageBoxNormal::Update(CGXEvent* event)
{
    // The shortcut is set at every event because the chat can open or close while the box stands.
    close->shortcut = ChatOpen() ? -1 : 13;
    const int r = close->Update(event);
    if (r)
        return close->fired ? 1 : r;
    if (const int rc = RightClick(event))
        return rc;
    return CMessageWindow::Update(event);
}

void CMessageBoxGoto::InitBox(const char* closeCaption, const char* gotoCaption, int p)
{
    Init();
    province = p;
    close = std::make_unique<CMessageButton>(closeCaption, kFont14Bold, 13);
    second = std::make_unique<CMessageButton>(gotoCaption, kFont14Bold, 32);
    PlaceButtons(*this, close.get(), second.get());
}

int CMessageBoxGoto::Update(CGXEvent* event)
{
    close->shortcut = ChatOpen() ? -1 : 13;
    second->shortcut = ChatOpen() ? -1 : 32;
    int r = close->Update(event);
    if (r)
        return close->fired ? 1 : r;
    r = second->Update(event);
    if (r) {
        if (!second->fired)
            return r;
        // Going to the province does not close the box: the answer 3 leaves it on the list until
        // the close button fires.
        if (gMessageDisplay.CenterMapOn)
            gMessageDisplay.CenterMapOn(province);
        return 3;
    }
    if (const int rc = RightClick(event))
        return rc;
    return CMessageWindow::Update(event);
}

void CMessageBoxDetail::InitBox(const char* closeCaption, const char* detailCaption, CGXPlayerState s)
{
    Init();
    state = s;
    close = std::make_unique<CMessageButton>(closeCaption, kFont14Bold, 13);
    second = std::make_unique<CMessageButton>(detailCaption, kFont14Bold, 32);
    PlaceButtons(*this, close.get(), second.get());
}

int CMessageBoxDetail::Update(CGXEvent* event)
{
    close->shortcut = ChatOpen() ? -1 : 13;
    second->shortcut = ChatOpen() ? -1 : 32;
    int r = close->Update(event);
    if (r)
        return close->fired ? 1 : r;
    r = second->Update(event);
    if (r) {
        if (!second->fired)
            return r;
        if (gpPlayer)
            gpPlayer->SwitchState(state);
        return 3;
    }
    if (const int rc = RightClick(event))
        return rc;
    return CMessageWindow::Update(event);
}

// --- Question box

std::string BuildBoxText(const std::string& prefix)
{
    std::string out = Text(prefix + "_HEADER") + ";" + Text(prefix + "_1");
    // The first empty text ends the row, so a gap hides what follows it: with _3 empty, a filled
    // _4 is not added.
    for (int n = 2; n <= 6; ++n) {
        const std::string part = Text(prefix + "_" + std::to_string(n));
        if (part.empty())
            break;
        out += ";" + part;
    }
    return out;
}

// The receiver is fixed at construction, so the answer goes to the player the box was opened for;
// without a player it is NOID.
CQuestionBox::CQuestionBox(const char* p, int id)
    : CNiceMsgBoxBase(gpPlayer ? gpPlayer->GetCountryID() : -1), prefix(p ? p : ""), answerId(id),
      receiver(gpPlayer ? CGXID(gpPlayer->GetID()) : NOID)
{
    InsertText(BuildBoxText(prefix).c_str());
    Init();
    first = std::make_unique<CMessageButton>(Text(prefix + "_BTN1").c_str(), kFont14Bold, 13);
    second = std::make_unique<CMessageButton>(Text(prefix + "_BTN2").c_str(), kFont14Bold, -1);
    first->MoveTo(x + w / 4 - first->w / 2, y + h - first->h - 16);
    second->MoveTo(x + 3 * w / 4 - second->w / 2, y + h - second->h - 16);
}

int CQuestionBox::Update(CGXEvent* event)
{
    for (int b = 0; b < 2; ++b) {
        CMessageButton& button = b == 0 ? *first : *second;
        const int r = button.Update(event);
        if (!r)
            continue;
        if (!button.fired)
            return r;
        // The event type tells which button was pressed and answerId which box asked. The 1
        // returned afterwards closes the box, so it answers once.
        auto* answer = new CGXQuestionEvent(b == 0 ? 370 : 371, receiver);
        answer->GetData()->answer = answerId;
        PostLocalEvent(answer);
        return 1;
    }
    return CMessageWindow::Update(event);
}

// --- Properties pop-up

CMessageProp::CMessageProp(MessageType t, int px, int py) : type(t)
{
    InitWindowAt(px, py, 300, 155, 8);
    // A type outside the table is clamped to the first or last row. The type is then taken from
    // that row, which keeps the later indexing in range.
    CMessageHandler::Row* row = &CMessageHandler::_MessType[std::clamp(t, 0, CMessageHandler::kTypes - 1)];
    type = row->id;
    // Choices go into the table at once, so the state at opening is kept for CANCEL.
    row->savedBox = row->box;
    row->savedShown = row->shown;
    row->savedPause = row->pause;
    // A tab kind gets no button for choice 1. choice[0] then stays null, which is why Place and
    // Update test each pointer.
    const bool tab = row->kind == CMessageHandler::kTab;
    for (int c = tab ? 1 : 0; c < 4; ++c) {
        choice[c] = std::make_unique<CMessageButton>("", kFont14, -1);
        choice[c]->w = choice[c]->h = 16;
    }
    const std::string cancelText = Text("CANCEL"), defText = Text("DEFAULT");
    // The wider caption sets the width of all three buttons, up to a limit: 40 gives 72, while 60
    // would give 92 and is held at 80.
    buttonWidth = std::min(80, std::max(MessageDisplay::TextWidth(kFont14, defText.c_str()),
                                        MessageDisplay::TextWidth(kFont14, cancelText.c_str())) + 32);
    ok = std::make_unique<CMessageButton>(Text("OK").c_str(), kFont14, 13);
    cancel = std::make_unique<CMessageButton>(cancelText.c_str(), kFont14, 14);
    def = std::make_unique<CMessageButton>(defText.c_str(), kFont14, -1);
    ok->w = cancel->w = def->w = buttonWidth;
    MessageWindows::Add(this);
    SelectFromRow();
    const std::string setup = Text(std::string(row->key) + "_SETUP");
    description = WrapText(setup, 224,
                           [](const std::string& s) { return MessageDisplay::TextWidth(kFont14, s.c_str()); },
                           WrapOptions{true, false});
    descriptionY = description.size() <= 1 ? 34 : 27;
    Place();
}

void CMessageProp::SelectFromRow()
{
    const CMessageHandler::Row& r = CMessageHandler::_MessType[type];
    selected = r.pause ? 4 : !r.shown ? 1 : r.box ? 3 : 2;
}

void CMessageProp::Place()
{
    static const int kChoiceY[4] = {56, 73, 90, 107};
    for (int c = 0; c < 4; ++c)
        if (choice[c])
            choice[c]->MoveTo(x + 16, y + kChoiceY[c]);
    def->MoveTo(x + 66 - def->w / 2, y + 127);
    cancel->MoveTo(x + 150 - cancel->w / 2, y + 127);
    ok->MoveTo(x + 222 - ok->w / 2, y + 127);
}

int CMessageProp::Update(CGXEvent* event)
{
    Place();
    for (int c = 0; c < 4; ++c) {
        if (!choice[c])
            continue;
        const int r = choice[c]->Update(event);
        if (!r)
            continue;
        if (choice[c]->fired) {
            // Button c stands for choice c + 1, the numbering of SetChoice.
            selected = c + 1;
            CMessageHandler::SetChoice(type, selected);
        }
        return 3;
    }
    if (def->Update(event)) {
        if (def->fired) {
            CMessageHandler::Row& r = CMessageHandler::_MessType[type];
            r.box = r.defaultBox;
            r.shown = r.defaultShown;
            r.pause = r.defaultPause;
            // The mark is read back from the row, so this has to follow the three assignments.
            SelectFromRow();
        }
        return 3;
    }
    if (const int r = ok->Update(event))
        return ok->fired ? 1 : r ? 3 : 0;
    if (cancel->Update(event)) {
        // A press on CANCEL (or Escape) restores the choice; a release whose
        // press began elsewhere only closes.
        if (cancel->down || cancel->fired) {
            CMessageHandler::Row& r = CMessageHandler::_MessType[type];
            r.box = r.savedBox;
            r.shown = r.savedShown;
            r.pause = r.savedPause;
        }
        return 1;
    }
    return CMessageWindow::Update(event);
}
