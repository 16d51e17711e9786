/*
 * Builds and runs the pop-up windows: plain timed boxes, decorated message, event and question
 * boxes, windows of picture buttons, and the pop-up for a message type's settings. Constructors
 * enter the boxes in the interface's window list, or in a waiting list while there is no
 * interface, and destructors take them out. Decorated boxes collect their text in parts first;
 * Init then sizes the window and paints shields and text, and the buttons are placed last. Buttons
 * need screen positions for input but picture positions for painting, so they are placed anew for
 * each. An Update that answers 1 closes its box.
 */
#include "interface/MessageBoxes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "foundation/List.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Video.h"
#include "interface/BoxPictures.h"
#include "interface/Interface.h"
#include "interface/ListBox.h"
#include "nations/CountryNames.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "sprites/PlayerInfo.h"
#include "windows/Player.h"

namespace {

std::string Text(const std::string& key) { return TextStrings.GetString(key.c_str()); }

constexpr const char* kFont20Bold = "GFX/fonts/garamond20bold.bmp";
constexpr uint32_t kOrange = 0xFFBD00;
constexpr uint32_t kWhite = 0xFFFFFF;

unsigned short Colour(uint32_t rgb)
{
    // Each byte of the value is passed on its own: kOrange, 0xFFBD00, gives 255, 189 and 0.
    return CVideo::TrueToHigh(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                              static_cast<int>(rgb & 255));
}

struct PartStyle {
    const char* font;
    uint32_t colour;
};
// Indexed by part number, so the rows must stay in step with InsertText, which turns parts 3 and
// 5, the two kFont14Bold rows, into upper case.
const PartStyle kPartStyles[CNiceMsgBoxBase::kParts] = {
    {kFont14, kOrange}, {kFont20Bold, kWhite}, {kFont14, kOrange}, {kFont14Bold, kWhite},
    {kFont14, kOrange}, {kFont14Bold, kWhite}, {kFont14, kOrange}, {kFont14, kOrange},
};

// Time stops for a pausing box only in a running single-player game.
bool SinglePlayerGame()
{
    const bool started = gMessageDisplay.GameStarted ? gMessageDisplay.GameStarted() : gpGame && gpGame->m_bStarted;
    // The test of gpPlayer is part of the answer, so callers use gpPlayer without a check of their
    // own once this returns true.
    return started && !CGXGame::IsMultiPlayer() && gpPlayer;
}

// No shortcuts while the player types a chat line in a network game: Return
// and Space belong to the chat.
bool ChatOpen() { return CGXGame::IsMultiPlayer() && gpPlayer && gpPlayer->chatOpen; }

// Lines centred on a column, one font height apart.
void PrintCentred(const std::vector<std::string>& lines, const char* fontFile, uint32_t colour, int cx, int y,
                  CImage* into)
{
    CFont* f = LoadedFont(fontFile);
    if (!f)
        return;
    const int h = MessageDisplay::LineHeight(fontFile);
    for (const std::string& l : lines) {
        f->PrintCenter(l.c_str(), cx, y, into, Colour(colour));
        y += h;
    }
}

std::vector<std::string> Wrap(const std::string& text, const char* font, int width)
{
    return WrapText(text, width, [font](const std::string& s) { return MessageDisplay::TextWidth(font, s.c_str()); },
                    WrapOptions{true, false});
}

// A button drawn into the window's picture at origin (0, 0).
void DrawInto(CGXGenericButton* b, CImage* picture)
{
    // Null is accepted so that boxes can pass a button they may not have, such as a second or
    // history button.
    if (!b || !picture)
        return;
    b->SetDestinationImage(picture);
    b->Draw(CGXDrawType(0));
}

CWindowList& WaitingWindows()
{
    // Never destroyed: boxes still waiting at exit are reachable from it.
    static CWindowList* list = new CWindowList;
    return *list;
}

}  // namespace

// --- Caption buttons

std::unique_ptr<CGXGenericButton> CaptionButton(const char* caption, const char* fontFile, int shortcut,
                                                int width)
{
    CFont* font = LoadedFont(fontFile);
    std::unique_ptr<CGXGenericButton> b;
    if (font && CGXGenericButton::GetTiles(font)->IsLoaded()) {
        b = std::make_unique<CGXGenericButton>(caption, font, width);
    } else {
        // Without the font or its tiles the button is sized from the caption: a 50 pixel caption
        // with width 0 gives 82 pixels, while a given width is used as it stands.
        b = std::make_unique<CGXGenericButton>();
        b->MakeFaceless(caption, width ? width : MessageDisplay::TextWidth(fontFile, caption ? caption : "") + 32,
                        MessageDisplay::LineHeight(fontFile) + 8);
    }
    b->shortcut = shortcut;
    return b;
}

namespace {

// The foot of a decorated box under its text: a caption button in
// garamond14bold with its bottom 16 pixels above the box's edge.
int FootRoom()
{
    // The same two cases as in CaptionButton, so the room matches the button that will be made. A
    // 24 pixel button needs 40.
    CFont* font = LoadedFont(kFont14Bold);
    CGenericTiles* tiles = font ? CGXGenericButton::GetTiles(font) : nullptr;
    const int button = tiles && tiles->IsLoaded() ? tiles->centre[0]->GetHeight()
                                                  : MessageDisplay::LineHeight(kFont14Bold) + 8;
    return button + 16;
}

}  // namespace

// --- The window list

CWindowList& MessageBoxWindows() { return gpInterface ? gpInterface->windows : WaitingWindows(); }

// Enters the window only in the list in use at this moment. Null is ignored, and a second call for
// a window already in that list changes nothing.
void AddMessageBoxWindow(CWindow* window)
{
    CWindowList& list = MessageBoxWindows();
    if (window && !list.Contains(window))
        list.Append(window);
}

// Both lists are searched, because a window made before the interface existed may still be in the
// waiting list.
void RemoveMessageBoxWindow(CWindow* window)
{
    if (gpInterface)
        gpInterface->windows.Remove(static_cast<CDrawable*>(window));
    WaitingWindows().Remove(static_cast<CDrawable*>(window));
}

void AdoptWaitingWindows(CWindowList& into)
{
    CWindowList& waiting = WaitingWindows();
    // Emptying the waiting list below would lose its windows if it were also the target.
    if (&into == &waiting)
        return;
    into.MoveTo(waiting);
    waiting.RemoveAll();
}

int CloseAllMessageBoxWindows()
{
    // The size at the start bounds the passes, so windows opened meanwhile cannot keep the loop
    // running. The first answer other than 3 ends it, even if windows remain.
    CWindowList& list = MessageBoxWindows();
    CGXGenericEvent closeAll(_CGXEVT_CLOSEALLWINDOWS_, ALLID);
    int closed = 0;
    // The list deletes one window per pass; a held window answers 0.
    for (int n = list.GetSize(); n > 0 && list.Update(&closeAll) == 3; --n)
        ++closed;
    return closed;
}

void CloseGameWindows()
{
    if (!gpInterface)
        return;
    // A box's destructor takes it out of the list, so the windows to close are gathered before the
    // first delete. Drawables that are not a CWindow are closed too; a held window is kept.
    std::vector<CDrawable*> closing;
    for (CDrawable* window : gpInterface->windows)
        if (auto* w = dynamic_cast<CWindow*>(window); !w || !w->held)
            closing.push_back(window);
    for (CDrawable* window : closing) {
        // Taken out before the delete, so the list does not hold a pointer to a deleted window,
        // whatever its destructor does.
        gpInterface->windows.Remove(window);
        delete window;
    }
}

// --- Plain box

CMessageBox::CMessageBox(const char* text, int seconds) { Layout(nullptr, text, seconds); }

// A null header becomes an empty one here and still gets the wide layout; only the constructor
// without a header hands Layout a null.
CMessageBox::CMessageBox(const char* header, const char* text, int seconds) { Layout(header ? header : "", text, seconds); }

// Takes a size instead of a text and paints none. The base constructor has already been given
// position and size, so Init is not called here.
CMessageBox::CMessageBox(CPoint size, CPoint* pos) : CWindow(pos, size, 8)
{
    requestedW = size.x;
    requestedH = size.y;
    InitMsgBox(666);
}

CMessageBox::~CMessageBox() { RemoveMessageBoxWindow(this); }

// With neither header nor wrapped lines the box is 64 high and 64 wider than the text. Otherwise
// it is 364 wide, with text wrapped at 300 and centred on column 16 + 300 / 2 = 166. Three lines
// of 16 pixels give (3 + 1) * 16 + 80 = 144; the extra line is the header's, and an empty header
// still takes it up.
void CMessageBox::Layout(const char* header, const char* text, int seconds)
{
    const std::string t = text ? text : "";
    const int lh = MessageDisplay::LineHeight(kFont14);
    const std::vector<std::string> wrapped = Wrap(t, kFont14, 300);
    lines = static_cast<int>(wrapped.size());
    if (lines == 0 && !header) {
        requestedW = MessageDisplay::TextWidth(kFont14, t.c_str()) + 64;
        requestedH = 64;
        Init(nullptr, CPoint(requestedW, requestedH), 16);
        if (CFont* f = LoadedFont(kFont14))
            f->PrintDropCenter(t.c_str(), width / 2, 16, picture, Colour(kWhite));
    } else {
        requestedW = 364;
        requestedH = (lines + 1) * lh + 80;
        Init(nullptr, CPoint(requestedW, requestedH), 16);
        if (CFont* f = LoadedFont(kFont14))
            f->PrintCenter(header ? header : "", 16 + 150, lh / 2, picture, Colour(kWhite));
        PrintCentred(wrapped, kFont14, kWhite, 16 + 150, lh / 2 + lh, picture);
    }
    InitMsgBox(seconds);
}

// The window must have its size by now, since the button is centred from it; Layout therefore
// calls Init first. The window enters the list last, once the button and timer that Update uses
// without a check exist.
void CMessageBox::InitMsgBox(int seconds)
{
    ok = CaptionButton(Text("OK").c_str(), kFont14Bold, 13);
    timer = std::make_unique<CPlayerInfoTimer>(seconds);
    PlaceOk(x, y);
    AddMessageBoxWindow(this);
}

void CMessageBox::PlaceOk(int ox, int oy)
{
    // Centred, its bottom 8 pixels above the box's bottom edge.
    ok->MoveTo(ox + (width - ok->GetWidth()) / 2, oy + height - ok->GetHeight() - 8);
}

int CMessageBox::Update(CGXEvent* event)
{
    // The window may have moved since the last event, so the button returns to its screen position
    // before it is hit-tested.
    PlaceOk(x, y);
    const int r = ok->Update(event);
    if (ok->fired || timer->Update(event))
        return 1;
    return r ? r : CWindow::Update(event);
}

int CMessageBox::Draw(CGXDrawType type)
{
    // The picture's origin is the window's own corner, so the button is painted from (0, 0) and
    // then put back on the screen for the next event.
    PlaceOk(0, 0);
    DrawInto(ok.get(), picture);
    PlaceOk(x, y);
    return CWindow::Draw(type);
}

// --- Decorated box

int CBoxPart::LineHeight() const { return font ? font->GetCellHeight() : MessageDisplay::LineHeight(kFont14); }

// Adds to the lines already there. The text is wrapped at the part's width and each line then goes
// through Cut with the same width. Without a font the widths come from kFont14, as in LineHeight,
// so the part is still measured although Init prints nothing for it.
void CBoxPart::AddText(const char* text)
{
    CFont* f = font;
    auto measure = [f](const std::string& t) { return f ? f->Length(t.c_str()) : MessageDisplay::TextWidth(kFont14, t.c_str()); };
    for (const std::string& line : CNewListBox::WrapLines(text, width, measure))
        lines.push_back(CNewListBoxString::Cut(font, line, width));
}

CNiceMsgBoxBase::CNiceMsgBoxBase(CGXCountryIDArg c) : country(c)
{
    for (int n = 0; n < kParts; ++n)
        SetNewPart(n, LoadedFont(kPartStyles[n].font), Colour(kPartStyles[n].colour), 160);
    // The box is in the window list from here on, before it has a size or buttons. UpdateButtons
    // and PlaceButtons accept a missing close button, which covers the time until InitBox.
    AddMessageBoxWindow(this);
}

CNiceMsgBoxBase::~CNiceMsgBoxBase() { RemoveMessageBoxWindow(this); }

void CNiceMsgBoxBase::SetBanner(const char* code)
{
    // A code too long for the buffer is cut. BannerFile builds a file name from it during Init, so
    // a later change does not reach the painted box.
    std::snprintf(banner, sizeof banner, "%s", code ? code : "");
}

// Changes the look but keeps the lines, which are not wrapped again; set the font before adding
// text.
void CNiceMsgBoxBase::SetPart(int n, CFont* font, unsigned short colour)
{
    if (n < 0 || n >= kParts)
        return;
    parts[n].font = font;
    parts[n].colour = colour;
}

// Replaces the whole part, so text already in it is dropped.
void CNiceMsgBoxBase::SetNewPart(int n, CFont* font, unsigned short colour, int w)
{
    if (n < 0 || n >= kParts)
        return;
    parts[n] = CBoxPart{font, colour, w, {}};
}

void CNiceMsgBoxBase::SetToUpper(int n)
{
    if (n < 0 || n >= kParts)
        return;
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
    // for which it is undefined. The lines keep the breaks they had before.
    for (std::string& line : parts[n].lines)
        for (char& ch : line)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

// Splits the text at semicolons into parts 0 to 6: "A;;B" puts A in part 0, an empty piece in part
// 1 and B in part 2. Part 7 is not reached from here. A second call starts at part 0 again and
// adds to the lines there, so give a box its text once.
void CNiceMsgBoxBase::InsertText(const char* text)
{
    const std::string t = text ? text : "";
    int part = 0;
    // Upper case is applied before wrapping, so the widths are measured on the letters that will
    // be shown.
    auto add = [&](std::string piece) {
        if (part == 3 || part == 5)
            for (char& ch : piece)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        parts[part].AddText(piece.c_str());
    };
    size_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != ';')
            continue;
        add(t.substr(start, i - start));
        start = i + 1;
        if (part == 6)
            return;  // the seventh semicolon ends the text
        ++part;
    }
    add(t.substr(start));
}

void CNiceMsgBoxBase::InitShield(CGXCountryIDArg c)
{
    smallShield = BoxSprite(SmallShieldName(c), "shield palette.bmp", 4);
    if (smallShield)
        smallShield->scaleShift = 1;  // drawn at half size
    shield = BoxSprite(ShieldName(c), "shield palette.bmp", 4);
    bannerSprite = BoxSprite(BannerFile(), "palette_medal.bmp", 1);
}

// Text and shields are painted into the picture once, here, so the parts, the banner and the
// country must be final before the call.
void CNiceMsgBoxBase::Init()
{
    // Each part from 2 on adds its lines and a gap of 5, so with eight parts a box without text
    // starts at 116 + 6 * 5 = 146.
    int h = 116;
    for (int p = 2; p < kParts; ++p)
        h += static_cast<int>(parts[p].lines.size()) * parts[p].LineHeight() + 5;
    // The top 116 pixels hold the header and the title beside the shields.
    // When they wrap (a long country name, a long title) they push every
    // part below them down, and the last lines would run under the buttons
    // at the box's foot: the box then grows just enough to keep its text
    // above them. A box whose text fits keeps its size.
    int stacked = 17, textEnd = 0;
    for (const CBoxPart& part : parts) {
        const int lines = static_cast<int>(part.lines.size());
        stacked += lines * part.LineHeight();
        // Only a part with lines moves textEnd, so empty parts at the end do not add to the height
        // needed.
        if (lines > 0)
            textEnd = stacked;
        stacked += 5;
    }
    const int need = textEnd + FootRoom();
    // With h at 194, which counts as 192, and a foot of 40: text ending at 115 needs 155 and h
    // stays 194, while text ending at 187 needs 227 and h becomes 242 / 16 * 16 = 240.
    if (need > h / 16 * 16)
        h = (need + 15) / 16 * 16;
    CWindow::Init(nullptr, CPoint(kWidth, h), 16);
    InitShield(country);
    // The banner in both upper corners, each shield over its banner.
    DrawSpriteAt(bannerSprite.get(), 8, 52, picture);
    DrawSpriteAt(bannerSprite.get(), 250, 52, picture);
    DrawSpriteAt(shield.get(), 12, 14, picture);
    DrawSpriteAt(shield.get(), 254, 14, picture);
    // Steps down just as the stacked sum does, from 17 with gaps of 5. The two must agree, or the
    // measured height no longer fits the printed text.
    int y = 17;
    for (const CBoxPart& part : parts) {
        const int left = (kWidth - part.width) / 2;
        const int lh = part.LineHeight();
        if (part.font && picture)
            for (size_t k = 0; k < part.lines.size(); ++k)
                part.font->PrintDropCenter(part.lines[k].c_str(), left + part.width / 2, y + static_cast<int>(k) * lh,
                                           picture, part.colour);
        y += static_cast<int>(part.lines.size()) * lh + 5;
    }
}

std::string CNiceMsgBoxBase::BannerFile() const { return std::string("GFX/Map/Shields/shield_flarp_") + banner + ".bmp"; }

// The names share one buffer: each is copied at once.
std::string CNiceMsgBoxBase::ShieldName(CGXCountryIDArg c)
{
    // An id out of range gives an empty name instead of reaching the table; the question box
    // passes -1 when there is no player.
    return c >= 0 && c < CGXCountry::kSlots ? std::string(CGXCountry::GetShieldName(c)) : std::string();
}

std::string CNiceMsgBoxBase::SmallShieldName(CGXCountryIDArg c)
{
    return c >= 0 && c < CGXCountry::kSlots ? std::string(CGXCountry::GetSmallShieldName(c)) : std::string();
}

int CNiceMsgBoxBase::AddCountryList(std::string& out, const CGXCountryList* list, CGXCountryIDArg skip1,
                                    CGXCountryIDArg skip2)
{
    return AddCountryNames(out, list, skip1, skip2);
}

int CNiceMsgBoxBase::AddCountryList(char* out, int size, const CGXCountryList* list, CGXCountryIDArg skip1,
                                    CGXCountryIDArg skip2)
{
    if (!out || size <= 0)
        return 0;
    // The names go after the text already in out, which must therefore be a terminated string. The
    // result is cut to size, but the return value is that of the uncut text.
    std::string s = out;
    const int r = AddCountryList(s, list, skip1, skip2);
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
    return r;
}

// --- Pausing box and its kinds

CNiceMsgBoxBasePause::CNiceMsgBoxBasePause(MessageType t, CGXCountryIDArg c) : CNiceMsgBoxBase(c), type(t)
{
    const CMessageHandler::Row* r = CMessageHandler::GetRow(t);
    // A type without a row, or whose row is not set to pause, leaves time running.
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

// Opens the settings of this box's message type when the right button is released over the box; 0
// lets the caller go on with the event. The CMessageProp pointer is not kept, as its constructor
// enters the pop-up in the window list.
int CNiceMsgBoxBasePause::RightClick(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (in.type != _CGXEVT_MOUSERBUP_ || !isWithin(in.x, in.y))
        return 0;
    if (gMessageDisplay.OpenProperties) {
        gMessageDisplay.OpenProperties(type, in.x, in.y);
    } else {
        CPoint at(in.x, in.y);
        new CMessageProp(type, &at);
    }
    return 3;
}

// One button is centred; two stand at a quarter and three quarters of the width, 80 and 240 for a
// width of 320. Their bottoms are 16 pixels above the edge, the room FootRoom counts on.
void CNiceMsgBoxBasePause::PlaceButtons(int ox, int oy)
{
    if (!close)
        return;
    const int top = oy + height - close->GetHeight() - 16;
    if (!second) {
        close->MoveTo(ox + width / 2 - close->GetWidth() / 2, top);
        return;
    }
    close->MoveTo(ox + width / 2 - width / 4 - close->GetWidth() / 2, top);
    second->MoveTo(ox + width / 2 + width / 4 - second->GetWidth() / 2, oy + height - second->GetHeight() - 16);
}

// Close is asked first, and an event it takes does not reach the second button. A fired close
// answers 1; a fired second button runs SecondFired and answers 3, so the box stays open. 0 means
// that neither took the event.
int CNiceMsgBoxBasePause::UpdateButtons(CGXEvent* event)
{
    if (!close)
        return 0;
    PlaceButtons(x, y);
    // Set again for each event, because the chat may open or close while the box is up.
    close->shortcut = ChatOpen() ? -1 : 13;
    if (second)
        second->shortcut = ChatOpen() ? -1 : 32;
    int r = close->Update(event);
    if (r)
        return close->fired ? 1 : r;
    if (second) {
        r = second->Update(event);
        if (r) {
            if (!second->fired)
                return r;
            SecondFired();
            return 3;
        }
    }
    return 0;
}

int CNiceMsgBoxBasePause::DrawBox(CGXDrawType pass)
{
    // The buttons are painted into the picture before it is shown, so they
    // show from the first frame.
    PlaceButtons(0, 0);
    DrawInto(close.get(), picture);
    DrawInto(second.get(), picture);
    PlaceButtons(x, y);
    return CWindow::Draw(pass);
}

// Init goes first, since placing the button needs the height it works out.
void CMessageBoxNormal::InitBox(const char* caption)
{
    Init();
    close = CaptionButton(caption, kFont14Bold, 13);
    PlaceButtons(x, y);
}

// Buttons come first, then the right click, then the window's own handling, and the first answer
// other than 0 wins. The goto and detail boxes keep the same order.
int CMessageBoxNormal::Update(CGXEvent* event)
{
    if (const int r = UpdateButtons(event))
        return r;
    if (const int rc = RightClick(event))
        return rc;
    return CWindow::Update(event);
}

// --- Interface window

CInterfaceWindow::CInterfaceWindow(bool p, CGXCountryIDArg c) : CNiceMsgBoxBase(c), pause(p) {}

CInterfaceWindow::~CInterfaceWindow() = default;

void CInterfaceWindow::AddButton(CGXBtn* button)
{
    if (!button)
        return;
    button->rectangleHit = 1;
    // The order of adding counts: Update and the rollover both stop at the first button that
    // answers.
    buttons.emplace_back(button);
}

// Two buttons of 20 pixels give 48; no buttons give 0.
int CInterfaceWindow::GetExtraSize()
{
    int size = 0;
    for (const auto& b : buttons)
        size += b->GetHeight() + 4;
    return size;
}

int CInterfaceWindow::Update(CGXEvent* event)
{
    for (const auto& b : buttons) {
        // Hit-tested on the screen, where the window stands.
        b->offset = CPoint(x, y);
        // Enabled first and disabled again where IsDisabled says so, so the state is worked out
        // afresh for each event.
        b->Enable();
        if (IsDisabled(b->id)) {
            if (b->popsUp)
                b->Up();
            b->SetDisableFrame();
            b->disabled = 1;
        }
        const int r = b->Update(event);
        // A disabled button still receives the event, but its fired flag does not count as a
        // press.
        if (b->fired && !b->disabled)
            return HandleButtonPressed(b->id);
        if (r)
            return r;
    }
    return CWindow::Update(event);
}

int CInterfaceWindow::Draw(CGXDrawType type)
{
    for (const auto& b : buttons) {
        // The offset is not put back after painting, because Update and the rollover each set the
        // screen offset before they hit-test.
        b->offset = CPoint(0, 0);
        b->SetDestinationImage(picture);
        b->Draw(CGXDrawType(0));
    }
    return CWindow::Draw(type);
}

// The text returned lives in the rollover member, so it holds only until the next call or the end
// of the window. With no button under the point it is an empty string, not null.
char* CInterfaceWindow::GetWindowInstantRollover(CPoint& point)
{
    rollover.clear();
    for (const auto& b : buttons) {
        b->offset = CPoint(x, y);
        if (!b->Within(point.x, point.y))
            continue;
        const char* text = GetButtonRollover(b->id);
        rollover = text ? text : "";
        break;
    }
    return rollover.data();
}

void CMessageBoxGoto::InitBox(const char* closeCaption, const char* gotoCaption, int p)
{
    Init();
    province = p;
    close = CaptionButton(closeCaption, kFont14Bold, 13);
    second = CaptionButton(gotoCaption, kFont14Bold, 32);
    PlaceButtons(x, y);
}

// Without the hook the press moves nothing, yet the box still stays open.
void CMessageBoxGoto::SecondFired()
{
    if (gMessageDisplay.CenterMapOn)
        gMessageDisplay.CenterMapOn(province);
}

int CMessageBoxGoto::Update(CGXEvent* event)
{
    if (const int r = UpdateButtons(event))
        return r;
    if (const int rc = RightClick(event))
        return rc;
    return CWindow::Update(event);
}

void CMessageBoxDetail::InitBox(const char* closeCaption, const char* detailCaption, CGXPlayerState s)
{
    Init();
    state = s;
    close = CaptionButton(closeCaption, kFont14Bold, 13);
    second = CaptionButton(detailCaption, kFont14Bold, 32);
    PlaceButtons(x, y);
}

void CMessageBoxDetail::SecondFired()
{
    if (gpPlayer)
        gpPlayer->SwitchState(state);
}

int CMessageBoxDetail::Update(CGXEvent* event)
{
    if (const int r = UpdateButtons(event))
        return r;
    if (const int rc = RightClick(event))
        return rc;
    return CWindow::Update(event);
}

// --- Event boxes

CMessageBoxEvent::CMessageBoxEvent(CGXCountryIDArg c, const char* h, const char* b, MessageType t)
    : CNiceMsgBoxBasePause(t, c), header(h ? h : ""), body(b ? b : "")
{
}

// Joins header and body again, so "A" and "B;C" fill parts 0, 1 and 2. InsertText adds to existing
// lines, so call this once per box, and without a separate InsertText before it.
void CMessageBoxEvent::InitBox(const char* closeCaption, const char* secondCaption)
{
    InsertText((header + ";" + body).c_str());
    Init();
    close = CaptionButton(closeCaption, kFont14Bold, 13);
    second = CaptionButton(secondCaption, kFont14Bold, 32);
    PlaceButtons(x, y);
}

// Comes after InitBox, as the third button changes where the other two stand and placing needs the
// final height.
void CMessageBoxEvent::AddHistoryButton(const char* key)
{
    history = CaptionButton(Text(key).c_str(), kFont14Bold, -1);
    PlaceButtons(x, y);
}

void CMessageBoxEvent::PlaceButtons(int ox, int oy)
{
    // In a width of 320 the second button is centred at 80 and close at 240; with a history button
    // the centres are history 80, close 160 and second 240.
    auto place = [&](CGXGenericButton* b, int centre) {
        if (b)
            b->MoveTo(ox + centre - b->GetWidth() / 2, oy + height - b->GetHeight() - 16);
    };
    if (history) {
        place(history.get(), width / 4);
        place(second.get(), 3 * width / 4);
        place(close.get(), width / 2);
    } else {
        place(second.get(), width / 4);
        place(close.get(), 3 * width / 4);
    }
}

bool CMessageBoxEvent::HistoryOpen() const
{
    // The window may have been closed and deleted meanwhile, so the pointer is only compared with
    // the list's entries and not followed.
    return historyWindow && MessageBoxWindows().Contains(historyWindow);
}

int CMessageBoxEvent::Update(CGXEvent* event)
{
    if (history) {
        // Disabled for as long as the window it opened stays open.
        if (HistoryOpen()) {
            if (!history->disabled) {
                history->disabled = 1;
                history->SetDisableFrame();
            }
        } else {
            historyWindow = nullptr;
            history->Enable();
        }
    }
    if (const int r = UpdateButtons(event))
        return r;
    if (history) {
        // A fired history button answers 3 whether or not a window came of it, so the box stays
        // open. It is disabled only if the window returned is in the list.
        if (const int r = history->Update(event)) {
            if (history->fired && gMessageDisplay.OpenHistory) {
                historyWindow = gMessageDisplay.OpenHistory(country, type);
                if (HistoryOpen()) {
                    history->disabled = 1;
                    history->SetDisableFrame();
                }
            }
            return history->fired ? 3 : r;
        }
    }
    if (const int rc = RightClick(event))
        return rc;
    return CWindow::Update(event);
}

int CMessageBoxEvent::Draw(CGXDrawType pass)
{
    PlaceButtons(0, 0);
    DrawInto(close.get(), picture);
    DrawInto(second.get(), picture);
    DrawInto(history.get(), picture);
    PlaceButtons(x, y);
    return CWindow::Draw(pass);
}

void CMessageBoxDEvent::InitBox(const char* closeCaption, const char* secondCaption, CGXPlayerState s)
{
    state = s;
    CMessageBoxEvent::InitBox(closeCaption, secondCaption);
    AddHistoryButton("History");
}

// Uses the state stored by InitBox; without a player the press changes nothing.
void CMessageBoxDEvent::SecondFired()
{
    if (gpPlayer)
        gpPlayer->SwitchState(state);
}

void CMessageBoxGEvent::InitBox(const char* closeCaption, const char* secondCaption, int p)
{
    province = p;
    CMessageBoxEvent::InitBox(closeCaption, secondCaption);
    AddHistoryButton("HISTORY");
}

void CMessageBoxGEvent::SecondFired()
{
    if (gMessageDisplay.CenterMapOn)
        gMessageDisplay.CenterMapOn(province);
}

// --- Question box

CQuestionBox::CQuestionBox(const char* p, int id, bool stopsTime)
    : CNiceMsgBoxBase(gpPlayer ? gpPlayer->GetCountryID() : -1), prefix(p ? p : ""), answerId(id),
      receiver(gpPlayer ? CGXID(gpPlayer->GetID()) : NOID)
{
    // The order matters: Init measures the text just inserted, and the buttons are placed from the
    // height it sets.
    InsertText(BuildBoxText(prefix).c_str());
    Init();
    first = CaptionButton(Text(prefix + "_BTN1").c_str(), kFont14Bold, 13);
    // This button is made even when its text is empty, so the pointer is not null; placing, input
    // and painting leave it out by testing the text.
    second = CaptionButton(Text(prefix + "_BTN2").c_str(), kFont14Bold, -1);
    PlaceButtons(x, y);
    // Here the caller decides whether time stops, not a message type's row. tookHold lets the
    // destructor give back just this hold.
    if (stopsTime && SinglePlayerGame()) {
        gpPlayer->HoldTimeStop();
        tookHold = 1;
    }
}

CQuestionBox::~CQuestionBox()
{
    if (tookHold && gpPlayer && !CGXGame::IsMultiPlayer())
        gpPlayer->ReleaseTimeStop();
}

void CQuestionBox::PlaceButtons(int ox, int oy)
{
    // A box without a second answer (its text empty) has one button, centred.
    if (Text(prefix + "_BTN2").empty()) {
        first->MoveTo(ox + width / 2 - first->GetWidth() / 2, oy + height - first->GetHeight() - 16);
        return;
    }
    first->MoveTo(ox + width / 4 - first->GetWidth() / 2, oy + height - first->GetHeight() - 16);
    second->MoveTo(ox + 3 * width / 4 - second->GetWidth() / 2, oy + height - second->GetHeight() - 16);
}

int CQuestionBox::Update(CGXEvent* event)
{
    PlaceButtons(x, y);
    const int answers = Text(prefix + "_BTN2").empty() ? 1 : 2;
    for (int b = 0; b < answers; ++b) {
        CGXGenericButton& button = b == 0 ? *first : *second;
        const int r = button.Update(event);
        if (!r)
            continue;
        if (!button.fired)
            return r;
        // The event number tells the buttons apart, 370 for the first and 371 for the second; the
        // id given to the constructor goes with either. It is posted before the 1 that closes the
        // box.
        auto* answer = new CGXQuestionEvent(b == 0 ? 370 : 371, receiver);
        answer->GetData()->answer = answerId;
        PostLocalEvent(answer);
        return 1;
    }
    return CWindow::Update(event);
}

int CQuestionBox::Draw(CGXDrawType pass)
{
    PlaceButtons(0, 0);
    DrawInto(first.get(), picture);
    if (!Text(prefix + "_BTN2").empty())
        DrawInto(second.get(), picture);
    PlaceButtons(x, y);
    return CWindow::Draw(pass);
}

// --- Properties pop-up

namespace {
const int kChoiceY[4] = {56, 73, 90, 107};
const int kLabelY[4] = {59, 76, 93, 107};
}  // namespace

CMessageProp::CMessageProp(MessageType t, CPoint* pos) : CWindow(pos, CPoint(300, 155), 8), type(t)
{
    // A type out of range falls to the first or last row, and type is then taken from that row's
    // id. Later code indexes the table with it, so a row's id has to equal its position.
    CMessageHandler::Row* row = &CMessageHandler::_MessType[std::clamp(t, 0, CMessageHandler::kTypes - 1)];
    type = row->id;
    // Kept for CANCEL, because a click on a choice is applied at once.
    row->savedBox = row->box;
    row->savedShown = row->shown;
    row->savedPause = row->pause;
    const bool tab = row->kind == CMessageHandler::kTab;
    choices = std::make_unique<CNewRadioButton>();
    choices->SetDestinationImage(picture);
    // Entry ids are the choice numbers 1 to 4. A tab type gets no entry for choice 1, so Place and
    // Draw test each pointer.
    for (int c = tab ? 1 : 0; c < 4; ++c) {
        choice[c] = choices->AddEntry("GFX/settings/btn_radio.bmp", c + 1);
        choice[c]->groupX = 16;
        choice[c]->groupY = kChoiceY[c];
        choice[c]->rectangleHit = 1;
    }
    const std::string cancelText = Text("CANCEL"), defText = Text("DEFAULT");
    // The wider caption plus 32, but at most 80: a caption of 40 gives 72, one of 60 gives 80.
    buttonWidth = std::min(80, std::max(MessageDisplay::TextWidth(kFont14, defText.c_str()),
                                        MessageDisplay::TextWidth(kFont14, cancelText.c_str())) + 32);
    cancel = CaptionButton(cancelText.c_str(), kFont14, 14, buttonWidth);
    ok = CaptionButton(Text("OK").c_str(), kFont14, 13, buttonWidth);
    def = CaptionButton(defText.c_str(), kFont14, -1, buttonWidth);
    AddMessageBoxWindow(this);
    SelectFromRow();
    description = Wrap(Text(std::string(row->key) + "_SETUP"), kFont14, 224);
    descriptionY = description.size() <= 1 ? 34 : 27;
    Place(x, y);
}

CMessageProp::~CMessageProp() { RemoveMessageBoxWindow(this); }

void CMessageProp::SelectFromRow()
{
    const CMessageHandler::Row& r = CMessageHandler::_MessType[type];
    // Pause is tested first and wins over the other flags; then not shown is 1, shown without a
    // box 2 and shown with a box 3.
    choices->SetSelected(r.pause ? 4 : !r.shown ? 1 : r.box ? 3 : 2);
}

void CMessageProp::SetConfig() { CMessageHandler::SetChoice(type, choices->selected); }

// Positions count from the window's corner, so the same call serves input with the window's
// position and painting with (0, 0). Each button is centred on its column: an 80 pixel DEFAULT
// starts at 66 - 40 = 26.
void CMessageProp::Place(int ox, int oy)
{
    choices->offsetX = ox;
    choices->offsetY = oy;
    for (CGXMenuBtn* b : choice)
        if (b)
            b->MoveTo(ox + b->groupX, oy + b->groupY);
    def->MoveTo(ox + 66 - def->GetWidth() / 2, oy + 127);
    cancel->MoveTo(ox + 150 - cancel->GetWidth() / 2, oy + 127);
    ok->MoveTo(ox + 222 - ok->GetWidth() / 2, oy + 127);
}

int CMessageProp::Update(CGXEvent* event)
{
    Place(x, y);
    if (choices->Update(event)) {
        SetConfig();
        return 3;
    }
    if (def->Update(event)) {
        if (def->fired) {
            // The defaults take effect at once, and SelectFromRow moves the radio mark to match.
            // CANCEL can still bring back the saved values.
            CMessageHandler::Row& r = CMessageHandler::_MessType[type];
            r.box = r.defaultBox;
            r.shown = r.defaultShown;
            r.pause = r.defaultPause;
            SelectFromRow();
        }
        return 3;
    }
    // The choices are already applied, so OK has nothing to store and only closes.
    if (const int r = ok->Update(event))
        return ok->fired ? 1 : r ? 3 : 0;
    if (cancel->Update(event)) {
        // A press on CANCEL (or Escape) leaves it down and restores the
        // choice; a release whose press began elsewhere only closes.
        if (cancel->isDown()) {
            CMessageHandler::Row& r = CMessageHandler::_MessType[type];
            r.box = r.savedBox;
            r.shown = r.savedShown;
            r.pause = r.savedPause;
        }
        return 1;
    }
    return CWindow::Update(event);
}

int CMessageProp::Draw(CGXDrawType pass)
{
    Redraw();
    Place(0, 0);
    // Puts only the group's offset back to the screen, while its entries keep the picture
    // positions from Place. These lines must follow Place, which sets the offset too.
    choices->offsetX = x;
    choices->offsetY = y;
    choices->SetDestinationImage(picture);
    choices->Draw(CGXDrawType(0));
    DrawInto(def.get(), picture);
    DrawInto(cancel.get(), picture);
    DrawInto(ok.get(), picture);
    if (CFont* bold = LoadedFont(kFont14Bold))
        bold->PrintCenter(TextStrings.GetString("MESSAGE_HEADER_PROPERTIES"), 140, 12, picture, Colour(kOrange));
    if (CFont* font = LoadedFont(kFont14))
        for (int c = 0; c < 4; ++c)
            if (choice[c])
                font->Print(TextStrings.GetString(CMessageHandler::ChoiceLabel(type, c + 1)), 38, kLabelY[c], picture,
                            Colour(kOrange));
    // Column 150 is the middle of the 224 pixel wrap width that starts at 38.
    PrintCentred(description, kFont14, kWhite, 38 + 112, descriptionY, picture);
    Place(x, y);
    return CWindow::Draw(pass);
}
