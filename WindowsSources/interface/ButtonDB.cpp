/*
 * Reads the button file into a table indexed by fixed id and gives the rest of the interface
 * access to it. The database constructor creates one button per block, lets it parse its own
 * fields, and stores it only once its id is known and free. Each button registers with the
 * interface root when constructed, so it must be removed there before it is deleted. Presses
 * arrive through CGXBtn::Update, which calls OnDown to inform the handler and raise the buttons in
 * the up list. Hiding is a matter of position: a button moved to negative coordinates neither
 * draws nor answers.
 */
#include "interface/ButtonDB.h"

#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "sprites/DisplayList.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"

// The rows follow the macro's order, not the ids (BUTTON_OK, id 10, is next to last), so this
// table can't be indexed by id. The row count must equal _BUTTON_NUMOF_: a row too few would leave
// a null name for LookupButtonName to compare.
const ButtonDef ButtonDefs[_BUTTON_NUMOF_] = {
#define VT2_BUTTON_ROW(name, id) {id, #name},
    VT2_BUTTON_IDS(VT2_BUTTON_ROW)
#undef VT2_BUTTON_ROW
};

int LookupButtonName(const char* name)
{
    if (!name)
        return -1;
    for (const ButtonDef& d : ButtonDefs)
        if (Windows::stricmp(d.name, name) == 0)
            return d.id;
    return -1;
}

namespace {

constexpr int kOff = -1000;

// The shortcut key code of a value of the file.
int ShortcutCode(const char* v)
{
    static const struct {
        const char* name;
        int code;
    } kNamed[] = {{"enter", 13}, {"esc", 14}, {"del", 7},  {"f1", 255}, {"f2", 254}, {"f3", 253}, {"f4", 252},
                  {"f5", 251},   {"f6", 250}, {"f7", 249}, {"f8", 248}, {"f9", 247}, {"f10", 246}};
    for (const auto& n : kNamed)
        if (Windows::stricmp(v, n.name) == 0)
            return n.code;
    // Anything else counts by its first character alone: "x" gives 120, and so would "xyz". The
    // cast makes bytes above 127 negative, so 0xE9 becomes -23.
    return static_cast<signed char>(v[0]);
}

void CopyText(char (&to)[256], const char* key)
{
    // A missing key, or one without a string, leaves the text empty; a longer text is cut to 255
    // characters.
    const char* text = key && *key ? TextStrings.GetString(key) : "";
    std::snprintf(to, sizeof to, "%s", text ? text : "");
}

}  // namespace

// ---------------------------------------------------------------- buttons

CGXInterfaceBaseBtn::CGXInterfaceBaseBtn(CGXButtonDB* db) : database(db)
{
    // -1 means no id has been read yet; the database refuses a block that ends with it.
    id = -1;
    // The timer doesn't raise these buttons; they stay down until OnDown, another button's up list
    // or the owner raises them.
    popsUp = 0;
    label = new CSprite(nullptr);
    MoveTo(kOff, kOff);
    if (gpInterface)
        gpInterface->AddButton(this);
}

CGXInterfaceBaseBtn::~CGXInterfaceBaseBtn()
{
    // The slot is cleared only if it holds this very button, so deleting one that was never stored
    // leaves another with the same id in place.
    if (database && id >= 0 && id < _BUTTON_NUMOF_ && database->buttons[id] == this)
        database->buttons[id] = nullptr;
    if (gpDisplayList)
        gpDisplayList->RemoveThis(this);
    delete label;
}

void CGXInterfaceBaseBtn::SetTexts(const char* upper, const char* lower)
{
    std::snprintf(upperText, sizeof upperText, "%s", upper ? upper : "");
    std::snprintf(lowerText, sizeof lowerText, "%s", lower ? lower : "");
}

void CGXInterfaceBaseBtn::MoveTo(int x, int y)
{
    // The label is a separate sprite and has to follow the face on each move, including the moves
    // that hide and show the button.
    if (label)
        label->MoveTo(x, y);
    CGXBtn::MoveTo(x, y);
}

namespace {

// Whether a sprite lies wholly left of the screen, where its picture can
// write nothing: a frame's picture is frameWidth wide at most, and a draw
// clips to the destination, whose left edge is 0. The buttons of the
// database that no panel shows wait there, at (kOff, kOff), and are many:
// a frame passes over them without reaching their pictures. (Each draw
// sets its picture's scale, light and opacity before it draws, so a draw
// passed over leaves nothing stale for the next.)
bool LeftOfScreen(const CSprite& s) { return s.position.x - s.origin.x + s.offset.x + s.frameWidth <= 0; }

}  // namespace

int CGXInterfaceBaseBtn::Draw(CGXDrawType type)
{
    if (!LeftOfScreen(*this))
        CSprite::Draw(type);
    // Face and label are tested separately, as their widths can differ.
    if (label && !LeftOfScreen(*label))
        label->Draw(type);
    if (disabled && shadow && database && database->shadowSprite) {
        const CPoint p = GetPosition();
        // One shadow sprite serves all the buttons, so it is moved into place before each use.
        database->shadowSprite->MoveTo(p.x, p.y);
        database->shadowSprite->Draw(kDrawPassMap);
    }
    return 0;
}

void CGXInterfaceBaseBtn::OnDown()
{
    if (handler)
        handler->HandleButtonPressed(id);
    if (CGXGame::IsTutorial() && gpPlayer)
        gpPlayer->lastPressedButton = id;
    // With an empty up list the button acts once and rises at once. With a list it works as one of
    // a group: the others rise and this one stays down.
    if (upList.IsEmpty()) {
        Up();
        return;
    }
    for (int other : upList)
        if (database && other >= 0 && other < _BUTTON_NUMOF_ && database->buttons[other])
            database->buttons[other]->Up();
    // This comes after the loop so that a button naming itself in its own list still ends up down.
    Down();
}

void CGXInterfaceBaseBtn::Enable()
{
    // A button locked by the tutorial is disabled here instead, so Show and the database's Enable
    // can't unlock it.
    if (CGXGame::IsTutorial() && gpPlayer && gpPlayer->tutorialLockedButtons.Contains(id)) {
        if (popsUp)
            Up();
        SetDisableFrame();
        disabled = 1;
        return;
    }
    CGXBtn::Enable();
}

void CGXInterfaceBaseBtn::ReadUpList(CGXParser& parser)
{
    CLexer* lexer = parser.GetLexer();
    for (;;) {
        const CToken* t = lexer->peek();
        // The code after each ParseError relies on it not returning; an unknown name would
        // otherwise be appended as -1.
        if (t->type == TOK_EOF)
            parser.ParseError("End of file inside an up list");
        lexer->getTok();
        const CToken& tok = lexer->GetToken();
        if (tok.type == TOK_RBRACE)
            return;
        // Commas are skipped wherever they stand, so names may be separated by a comma or by space
        // alone.
        if (tok.type == TOK_COMMA)
            continue;
        if (tok.type != TOK_STRING)
            parser.ParseError("InterfaceButton : Unexpected token in up list");
        const int other = LookupButtonName(tok.text);
        if (other < 0)
            parser.ParseError("InterfaceButton : Unknown button name");
        upList.Append(other);
    }
}

int CGXInterfaceBaseBtn::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == 0)
            return 0;
        if (r == -1)
            parser.ParseError("End of file inside a button block");
        const CToken& rhs = parser.GetRhs();
        char path[600];
        switch (parser.GetLhs().type) {
        case TOK_ID: {
            const int value = LookupButtonName(rhs.text);
            if (value < 0)
                parser.ParseError("InterfaceButton : Unknown button name");
            id = value;
            break;
        }
        case TOK_BACKGROUND:
            std::snprintf(path, sizeof path, IsLighted() ? "GFX/Interface/PIW/buildings/%s" : "GFX/Interface/button area/%s",
                          rhs.text);
            AllocateBitmap(path);
            SetTotalFrames(4);
            // The new bitmap has to show the state the button is already in.
            state == 1 ? SetDownFrame() : SetUpFrame();
            break;
        case TOK_BITMAP:
            if (IsGeneric()) {
                // For a generic button the field is a text key, and the face is rebuilt around
                // that text. The position is saved and put back through CSprite::MoveTo, which
                // leaves the label where it is; the label gets an empty picture.
                const CPoint at = GetPosition();
                Reconstruct(TextStrings.GetString(rhs.text), InterfaceFont("GFX/fonts/garamond14.bmp"), 0,
                            nullptr);
                CSprite::MoveTo(at.x, at.y);
                label->AllocateBitmap("GFX/Interface/button area/empty.bmp");
            } else {
                std::snprintf(path, sizeof path, "GFX/Interface/button area/%s", rhs.text);
                label->AllocateBitmap(path);
            }
            label->SetTotalFrames(1);
            break;
        case TOK_SHORTCUT:
            shortcut = ShortcutCode(rhs.text);
            break;
        case TOK_UPPER:
            CopyText(upperText, rhs.text);
            break;
        case TOK_LOWER:
            CopyText(lowerText, rhs.text);
            break;
        case TOK_UP:
            if (rhs.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            ReadUpList(parser);
            break;
        case TOK_SHADOW:
            if (rhs.type == TOK_YES)
                shadow = 1;
            else if (rhs.type != TOK_NO)
                parser.ParseError("Illegal Argument");
            break;
        default:
            parser.ParseError("InterfaceButton : Unexpected Field");
        }
    }
}

int CGXInterfaceHoldButton::Update(CGXEvent* event)
{
    const int r = CGXBtn::Update(event);
    if (event && event->GetType() == _CGXEVT_TIMER_TICK_LOOP_) {
        if (state == 1 && !disabled) {
            ++holdCounter;
            if (handler)
                for (int i = 0; i < holdCounter / 7; ++i)
                    handler->HandleButtonPressed(id);
        } else if (state == 1) {
            // A button disabled while held is let up here, and the next tick then resets the
            // counter.
            Up();
        } else {
            holdCounter = 0;
        }
    }
    return r;
}

// ---------------------------------------------------------------- database

bool CGXButtonDB::CheckId(int id)
{
    if (id >= 0 && id < _BUTTON_NUMOF_)
        return true;
    HX_assert_failed("nID < _BUTTON_NUMOF_", "InterfaceButtons", 320);
    return false;
}

CGXButtonDB::CGXButtonDB(const char* file)
{
    // Holds the button being parsed until the table takes it over, so that the handler below can
    // delete it; Free sees only stored buttons.
    CGXInterfaceBaseBtn* reading = nullptr;
    try {
        CGXParser parser(file, "r");
        for (;;) {
            // The file may end only between two blocks.
            const bool atEnd = !parser.GetLexer() || parser.GetLexer()->peek()->type == TOK_EOF;
            const int r = parser.ParseSimpleStatement();
            if (r == -1) {
                // The result -1 alone doesn't tell a proper end from one in mid-statement; the
                // token peeked at before the call does.
                if (!atEnd)
                    parser.ParseError("button file ends inside a statement");
                break;
            }
            if (r == 0)
                parser.ParseError("Unexpected closing brace");
            if (r == -2)
                parser.ParseError("Unexpected field");
            const int kind = parser.GetLhs().type;
            if (kind != TOK_LIGHTED && kind != TOK_PRESS && kind != TOK_HOLD && kind != TOK_GENERIC)
                parser.ParseError("Unexpected field");
            if (parser.GetRhs().type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            switch (kind) {
            case TOK_LIGHTED:
                reading = new CGXInterfaceLightedButton(this);
                reading->SetTotalFrames(1);
                break;
            case TOK_PRESS: reading = new CGXInterfacePressButton(this); break;
            case TOK_HOLD: reading = new CGXInterfaceHoldButton(this); break;
            default: reading = new CGXInterfaceGenericButton(this); break;
            }
            reading->ParseFields(parser);
            // Fields may come in any order, so the id can be checked only after the whole block.
            if (reading->id < 0)
                parser.ParseError("InterfaceButton : Block without id");
            if (buttons[reading->id])
                parser.ParseError("InterfaceButton : Button id given twice");
            buttons[reading->id] = reading;
            // The table owns the button now; without this reset a later error would delete it
            // twice.
            reading = nullptr;
        }
    } catch (...) {
        // Nothing of a refused file stays in the interface.
        if (reading) {
            if (gpInterface)
                gpInterface->RemoveButton(reading);
            // Cut off from the database, the destructor leaves the table alone.
            reading->database = nullptr;
            delete reading;
        }
        // The destructor doesn't run for an object whose constructor throws, so the stored buttons
        // are freed here.
        Free();
        throw;
    }
}

CGXButtonDB::~CGXButtonDB() { Free(); }

void CGXButtonDB::Free()
{
    for (CGXInterfaceBaseBtn*& b : buttons) {
        if (!b)
            continue;
        CGXInterfaceBaseBtn* button = b;
        // The interface root has to drop its pointer before the button goes.
        if (gpInterface)
            gpInterface->RemoveButton(button);
        delete button;
        b = nullptr;
    }
    delete shadowSprite;
    shadowSprite = nullptr;
}

CGXInterfaceBaseBtn* CGXButtonDB::GetButton(int id) { return CheckId(id) ? buttons[id] : nullptr; }

void CGXButtonDB::Enable(int id)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id))
        b->Enable();
}

void CGXButtonDB::Disable(int id)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id)) {
        // Unlike CGXBtn::Disable, this raises only buttons with popsUp set, so one that belongs to
        // a group stays down while disabled.
        if (b->popsUp)
            b->Up();
        b->SetDisableFrame();
        b->disabled = 1;
    }
}

void CGXButtonDB::Hide(int id)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id))
        b->MoveTo(kOff, kOff);
}

void CGXButtonDB::HideAll()
{
    for (CGXInterfaceBaseBtn* b : buttons)
        if (b)
            b->MoveTo(kOff, kOff);
}

void CGXButtonDB::Show(int id)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id)) {
        b->Show();
        b->Enable();
    }
}

void CGXButtonDB::Up(int id)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id))
        b->Up();
}

void CGXButtonDB::SetData(int id, int value)
{
    if (CGXInterfaceBaseBtn* b = GetButton(id))
        b->data = value;
}
