/*
 * Lists the sub-folders and games of a folder, takes a name by typing or picking, and builds the
 * chosen path. folder holds the current path, and joins the positions of the slashes the dialog
 * added, from which GoBack learns how far up it may go. GoBack and AddSelected change only these
 * two, so ReadDir must follow to rebuild the list. Update sets done and accepted when the player
 * finishes, after which GetSelected gives the path. Names are converted from UTF-8 to the game's
 * text for display and back again for the path.
 */
#include "windows/FileDialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/GameCharset.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "frontend/FrontEndPageBase.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/InterfaceFont.h"
#include "interface/TextListBox.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

constexpr const char* kFont = "GFX/fonts/garamond18bold.bmp";
constexpr const char* kButtonPicture = "GFX/Interface/btn_saveload.bmp";
constexpr const char* kScrollUp = "GFX/Interface/Menu/scrollbar_top.bmp";
constexpr const char* kScrollDown = "GFX/Interface/Menu/scrollbar_bottom.bmp";
constexpr const char* kFolderCode = "%070";
constexpr const char* kGameCode = "%067";
// Length of either code above; Update skips this many characters of an entry to reach the bare
// name.
constexpr size_t kCodeLength = 4;
constexpr size_t kMaxFolderText = 250;

// Layout, relative to the parent's top-left corner.
constexpr int kListX = 42, kListY = 16, kListWidth = 260, kListRows = 15;
constexpr int kNameX = 42, kNameY = 335, kNameWidth = 260;
constexpr int kOkCentre = 240, kCancelCentre = 114, kButtonsY = 380;
constexpr int kFrameLeft = 32, kFrameTop = 58, kFrameRight = 292, kFrameBottom = 334, kFrameRule = 354;
constexpr int kTitleY = 28;

bool EndsWithNoCase(const std::string& name, const std::string& end)
{
    // Keeps the index below from wrapping when the name is the shorter one. For "Save.GXG" and
    // ".gxg" the comparison starts at 8 - 4 = 4.
    if (name.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    return true;
}

int MouseType(CGXEvent* event) { return event ? static_cast<int>(event->GetType()) : -1; }

}  // namespace

CFileDialog::CFileDialog(const char* t, CSprite* p, const char* defaultName, const char* f, const char* ext)
    : parent(p), title(t ? t : ""), extension(ext ? ext : "")
{
    CFont* font = InterfaceFont(kFont);
    cancel = new CGXBtn(kButtonPicture, 0, 0);
    ok = new CGXBtn(kButtonPicture, 0, 0);
    // Both buttons come from the same picture file, so this has to happen before their different
    // captions are drawn.
    for (CGXBtn* b : {cancel, ok})
        b->Individualize();
    CFrontEndPageBase::DrawTextOnButton("CANCEL", cancel, font);
    CFrontEndPageBase::DrawTextOnButton("OK", ok, font);
    name = new CEditBox(0, 0, kNameWidth, kNameLength, font, CVideo::pBackBuffer, defaultName, false);
    name->SetColor("%777");
    name->noPunctuation = 1;
    DoListBox();
    // Needs the buttons and the name field to exist, since it reads the buttons' widths to centre
    // them.
    Place();

    // The mod's games lie below its folder name; the join is a slash, as in
    // every game path.
    if (f) {
        const char* mod = GetModFolderName();
        if (mod && *mod) {
            folder = mod;
            // Taken before the slash is appended, so the stored size is the slash's own index: a
            // mod folder of three letters records 3.
            joins.push_back(folder.size());
            folder += '/';
        }
        folder += f;
    }
    FillList();
    done = 0;
}

CFileDialog::~CFileDialog()
{
    delete cancel;
    delete ok;
    delete name;
    delete list;
}

int CFileDialog::ParentX() const { return parent ? parent->GetPosition().x : 0; }
int CFileDialog::ParentY() const { return parent ? parent->GetPosition().y : 0; }
int CFileDialog::ParentWidth() const { return parent ? parent->GetWidth() : 0; }

void CFileDialog::Place()
{
    const int x = ParentX(), y = ParentY();
    ok->MoveTo(x + kOkCentre - ok->GetWidth() / 2, y + kButtonsY);
    cancel->MoveTo(x + kCancelCentre - cancel->GetWidth() / 2, y + kButtonsY);
    name->MoveTo(x + kNameX, y + kNameY);
}

void CFileDialog::DoListBox()
{
    // The entries go with the old list, so a text obtained from it must not be used after this.
    delete list;
    CFont* font = InterfaceFont(kFont);
    // The dialog draws the list itself: it never enters the display list.
    list = new CListBox(ParentX() + kListX, ParentY() + kListY, kListWidth, kListRows, "", font, font, kScrollDown,
                        kScrollUp, false);
    list->centredEntries = 0;
}

void CFileDialog::ReadDir()
{
    DoListBox();
    FillList();
}

void CFileDialog::FillList()
{
    // Called as a test, GoBack only tells whether there is a parent and leaves the path alone.
    if (GoBack(true))
        list->AddStringAndScale("%070[ . . ]", kParent, NOID);
    // One reading of the folder serves both passes.
    const std::vector<GameFolderEntry> entries = ListGameFolder(folder.c_str(), nullptr, GameFolderRoots::AllRoots);
    // Two passes put every folder ahead of the games.
    AddEntries(entries, extension.c_str(), true);
    AddEntries(entries, extension.c_str(), false);
    list->firstVisible = 0;
}

int CFileDialog::GetDir(const char* dir, const char* ext, bool folders)
{
    // Adds to whatever the list already holds; nothing is cleared here.
    AddEntries(ListGameFolder(dir, nullptr, GameFolderRoots::AllRoots), ext, folders);
    return 1;
}

void CFileDialog::AddEntries(const std::vector<GameFolderEntry>& entries, const char* ext, bool folders)
{
    const std::string pattern = std::string(".") + (ext ? ext : "");
    int n = 0;
    for (const GameFolderEntry& e : entries) {
        // Hidden entries are never listed; so ".gxg", a game without a name,
        // cannot be picked.
        if (e.name.empty() || e.name[0] == '.' || e.isDirectory != folders)
            continue;
        std::string shown;
        // A name the game's character set cannot express is left out, as it could be neither shown
        // nor turned back into a path.
        if (!Utf8ToGameText(e.name.c_str(), shown))
            continue;
        std::string text;
        if (folders) {
            shown = shown.substr(0, std::min(shown.find('.'), kMaxFolderText));
            text = std::string(kFolderCode) + "[" + shown + "]";
        } else {
            // Everything before the final extension: picking the entry
            // names this very file, dots in its name and all.
            if (!EndsWithNoCase(shown, pattern))
                continue;
            shown.resize(shown.size() - pattern.size());
            // A name the field cannot hold could not be picked whole.
            if (shown.empty() || shown.size() > static_cast<size_t>(kNameLength))
                continue;
            text = kGameCode + shown;
        }
        // The id tells the kinds apart: Update takes an entry for a game when its id shifted right
        // by 16 is 1, while folders carry the bare count. n counts only entries really listed and
        // starts again at 0 in each pass.
        list->AddStringAndScale(text.c_str(), folders ? n : kGame + n, NOID);
        ++n;
    }
}

const char* CFileDialog::GetName() const { return name->GetString(); }

char* CFileDialog::GetSelected()
{
    std::string utf8;
    // Null means that the typed name has no UTF-8 form or that the path with its terminator would
    // exceed kSelectionSize. Any other result comes from new[], so the caller must release it with
    // delete[].
    if (!GameTextToUtf8(name->GetString(), utf8))
        return nullptr;
    const std::string path = folder.empty() ? utf8 : folder + "/" + utf8;
    if (path.size() >= static_cast<size_t>(kSelectionSize))
        return nullptr;
    auto* copy = new char[path.size() + 1];
    std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

int CFileDialog::GoBack(bool test)
{
    // The parent lies before the last separator after the first character:
    // a backslash of the folder as given (game paths take it for one), or a
    // slash this dialog joined (the mod's folder, an entered sub-folder).
    // The given folder's own slashes are not: the saved games' folder has no
    // parent entry.
    size_t cut = folder.find_last_of('\\');
    // A backslash in first place has nothing before it, so it does not count as a way up.
    if (cut == 0)
        cut = std::string::npos;
    // The separator furthest to the right wins, so one call goes up exactly one level.
    if (!joins.empty() && (cut == std::string::npos || joins.back() > cut))
        cut = joins.back();
    if (cut == std::string::npos)
        return 0;
    if (!test) {
        folder.resize(cut);
        // Positions at or behind the cut no longer exist in the path. Entering "old" from
        // "mod/saves" records 9; going back cuts at 9, drops that entry and keeps the 3 of the
        // first slash.
        while (!joins.empty() && joins.back() >= cut)
            joins.pop_back();
    }
    return 1;
}

void CFileDialog::AddSelected()
{
    const char* text = list->GetSelectedString();
    if (!text)
        return;
    // Only the brackets are looked for, and the parent entry has them too, so a caller must send
    // that entry to GoBack and not here.
    const char* open = std::strchr(text, '[');
    const char* close = open ? std::strchr(open + 1, ']') : nullptr;
    if (!close)
        return;
    joins.push_back(folder.size());
    folder += '/';
    folder.append(open + 1, static_cast<size_t>(close - open - 1));
}

std::vector<std::pair<std::string, int>> CFileDialog::Listing() const
{
    std::vector<std::pair<std::string, int>> out;
    for (const CListBox::Entry& e : list->Entries())
        if (e.hasText)
            out.emplace_back(e.fullText, e.id);
    return out;
}

int CFileDialog::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = MouseType(event);
    const bool release = type == _CGXEVT_MOUSELBUP_;
    // The controls are asked in a fixed order, and the first one that answers ends the call.
    int r = cancel->Update(event);
    if (r != 0) {
        // Only the release of the mouse button decides; earlier answers of the button are just
        // passed on.
        if (release) {
            done = 1;
            accepted = 0;
        }
        return r;
    }
    r = ok->Update(event);
    if (r != 0) {
        const int kind = list->GetSelected();
        // OK counts when nothing is selected, so that a typed name can be used, or when a game is
        // selected. With a folder selected the dialog stays open.
        if (release && (list->selected < 0 || (kind >> 16) == 1)) {
            done = 1;
            accepted = 1;
        }
        return r;
    }
    r = list->Update(event);
    if (r != 0) {
        const int kind = list->GetSelected();
        const char* text = list->GetSelectedString();
        // The length test guards the skip below: "%067autumn" stores "autumn", while a text
        // shorter than the code would be read past its end.
        if ((kind >> 16) == 1 && text && std::strlen(text) >= kCodeLength) {
            if (release) {
                name->StoreString(text + kCodeLength);
            } else if (type == _CGXEVT_MOUSELBDOUBLECLICK_ && list->doubleClicked) {
                name->StoreString(text + kCodeLength);
                done = 1;
                accepted = 1;
            }
        }
        return r;
    }
    r = name->Update(event);
    if (r != 0 && name->entered) {
        // Cleared so that one confirmed entry is not counted again at the next event.
        name->entered = 0;
        done = 1;
        accepted = 1;
    }
    return r;
}

int CFileDialog::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return 0;
    const int x = ParentX(), y = ParentY();
    CRect frame(x + kFrameLeft, y + kFrameTop, x + kFrameRight, y + kFrameBottom);
    // Only the list area down to 334 is darkened. The side lines run on to 354 and so enclose a
    // strip 20 high, in which the name field lies.
    screen->HalfIntensity(&frame);
    screen->lineColor = CVideo::TrueToHigh(255, 179, 0);
    screen->DrawLine16(CPoint(x + kFrameLeft, y + kFrameTop), CPoint(x + kFrameRight, y + kFrameTop));
    screen->DrawLine16(CPoint(x + kFrameLeft, y + kFrameBottom), CPoint(x + kFrameRight, y + kFrameBottom));
    screen->DrawLine16(CPoint(x + kFrameLeft, y + kFrameRule), CPoint(x + kFrameRight, y + kFrameRule));
    screen->DrawLine16(CPoint(x + kFrameLeft, y + kFrameTop), CPoint(x + kFrameLeft, y + kFrameRule));
    screen->DrawLine16(CPoint(x + kFrameRight, y + kFrameTop), CPoint(x + kFrameRight, y + kFrameRule));
    InterfaceFont(kFont)->PrintDropCenter(title.c_str(), x + ParentWidth() / 2, y + kTitleY, screen, 0xFFFF);
    for (CGXBtn* b : {cancel, ok}) {
        // Set again at every draw, because the back buffer is read anew each time.
        b->SetDestinationImage(screen);
        b->Draw(type);
    }
    list->SetDestinationImage(screen);
    list->Draw(type);
    name->SetDestinationImage(screen);
    name->Draw(type);
    return 0;
}
