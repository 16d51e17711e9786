/*
 * Runs the in-game menu from opening to deletion and turns its buttons into save and load
 * requests, child windows or a quit question. Input arrives through MenuReceiver or HandleInput,
 * both ending in Update, which hands it to the open dialog, else to the settings window, else to
 * the buttons, whose index goes to Act. Closing and deleting are two steps: Close unhooks the menu
 * and queues it, and EndOfFrame deletes what is queued. The outcome of a save is also read in
 * EndOfFrame, through a file-level flag, because the menu that asked for it is gone by then.
 */
#include "windows/GameMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "frontend/FrontEndPageBase.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Timer.h"
#include "sprites/DisplayList.h"
#include "windows/FileDialog.h"
#include "windows/GameSettings.h"
#include "windows/Hints.h"
#include "windows/Player.h"

HX_FILE_LOGGER(gLog);

COptMain* gpOptions = nullptr;
int32_t COptMain::_nXPos = 0;
int32_t COptMain::_nYPos = 0;

namespace {

constexpr const char* kBackground = "GFX/settings/setupscreen_bg.bmp";
constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend_big.bmp";
constexpr const char* kHeaderFont = "GFX/fonts/garamond18bold.bmp";
constexpr const char* kExtension = "gxg";
// Shown when a save the player asked for could not be written.
constexpr const char* kSaveFailedKey = "SAVEGAME_FAILED";
constexpr int kMessageBoxSeconds = 666;
constexpr int kHeaderY = 32;

// The y is measured from the background's top edge, so the order on screen differs from the index
// order: save at 110 stands above load at 157, although load is action 0.
struct MenuButtonRow {
    const char* label;
    int y;
};
// By action index.
constexpr MenuButtonRow kButtonRows[COptMain::kActions] = {
    {"OPTBTN_LOAD", 157}, {"OPTBTN_SAVE", 110}, {"OPTBTN_OPTIONS", 204},
    {"OPTBTN_HINTS", 251}, {"OPTBTN_QUIT", 298}, {"OPTBTN_BACK", 351},
};

constexpr const char* kMonthKeys[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The menus that closed during this frame, deleted at its end.
std::vector<COptMain*>& Closed()
{
    static std::vector<COptMain*> closed;
    return closed;
}

// A save the menu asked for, whose result the end of the frame reports.
bool gSaveAsked = false;

// A plain function rather than a bound method, so it looks up gpOptions at each call and answers 0
// when no menu is open.
int MenuReceiver(CGXEvent* event) { return gpOptions ? gpOptions->Update(event) : 0; }

// gpOptions and the receiver that routing and the interface offer first
// always change together.
void SetOpenMenu(COptMain* menu)
{
    gpOptions = menu;
    RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu, menu ? &MenuReceiver : nullptr);
}

void ShowBox(const char* key) { new CMessageBox(TextStrings.GetString(key), kMessageBoxSeconds); }

// A button that is held down is released before it gets its disabled picture.
void Disable(CGXBtn* button)
{
    if (button->popsUp)
        button->Up();
    button->SetDisableFrame();
    button->disabled = 1;
}

}  // namespace

// The static position is the background's centred top-left corner: a 400 wide picture on an 800
// wide screen gives _nXPos 200. The menu registers itself only after every button exists, since
// Draw and Update use the buttons without a null check.
COptMain::COptMain()
{
    background = new CSprite(kBackground);
    const int w = background->GetWidth(), h = background->GetHeight();
    _nXPos = (CVideo::GetBackBufferWidth() - w) / 2;
    _nYPos = (CVideo::GetBackBufferHeight() - h) / 2;
    background->MoveTo(_nXPos, _nYPos);
    for (int i = 0; i < kActions; ++i) {
        CGXBtn* b = new CGXBtn(kButtonPicture, 0, 0);
        b->Individualize();
        CFrontEndPageBase::DrawTextOnButton(kButtonRows[i].label, b, CFrontEndPageBase::kDefaultFont);
        b->MoveTo(_nXPos + w / 2 - b->GetWidth() / 2, _nYPos + kButtonRows[i].y);
        buttons[i] = b;
    }
    if (gpDisplayList)
        gpDisplayList->Add(this, kPriority, CGXDrawType(0));
    if (gpInterface)
        gpInterface->AddInputable(this);
    if (!CGXGame::IsMultiPlayer() && gpTimer)
        gpTimer->SetRunning(0);
}

// Close does nothing if the menu is closed already; otherwise it queues this object, which is why
// the queue is purged straight after it. The dialog and the settings window were given the
// background as their parent, so they are deleted before it.
COptMain::~COptMain()
{
    Close();
    auto& closedMenus = Closed();
    closedMenus.erase(std::remove(closedMenus.begin(), closedMenus.end(), this), closedMenus.end());
    delete fileDialog;
    delete settings;
    for (CGXBtn*& b : buttons) {
        delete b;
        b = nullptr;
    }
    delete background;
}

// gpOptions is set only once construction is complete, so the receiver can't reach a half-built
// menu.
COptMain* COptMain::Open()
{
    if (gpOptions)
        return gpOptions;
    SetOpenMenu(new COptMain);
    return gpOptions;
}

// Nothing is deleted here, so callers such as Act and Update can still return through this object.
// The closed flag is raised first and makes a second call harmless, which keeps the menu from
// being queued twice.
void COptMain::Close()
{
    if (closed)
        return;
    closed = 1;
    done = 1;
    // The check keeps a menu that isn't the current one from unhooking the one that is.
    if (gpOptions == this)
        SetOpenMenu(nullptr);
    if (gpDisplayList)
        gpDisplayList->RemoveThis(this);
    if (gpInterface)
        gpInterface->RemoveInputable(this);
    if (!CGXGame::IsMultiPlayer() && gpTimer)
        gpTimer->RestartTimer();
    Closed().push_back(this);
}

void COptMain::EndOfFrame()
{
    // Deleting one removes it from the list.
    while (!Closed().empty())
        delete Closed().back();
    // While m_bSaveRequested is still set the save is pending, and the question is put off to a
    // later frame.
    if (gSaveAsked && gpGame && !gpGame->m_bSaveRequested) {
        gSaveAsked = false;
        if (gpGame->m_nLastSaveResult == 0)
            ShowBox(kSaveFailedKey);
    }
}

void COptMain::CloseAll()
{
    if (gpOptions)
        gpOptions->Close();
    // Dropping the flag before EndOfFrame means no failure box appears for a save asked for in a
    // game that is ending.
    gSaveAsked = false;
    EndOfFrame();
}

std::string COptMain::DefaultSaveName()
{
    const CDate& date = CGXGame::GetCurrentDate();
    // Brings any month number into 0 to 11, negative ones too: 14 becomes 2 (MARCH), and -1
    // becomes 11 (DECEMBER).
    const int month = ((date.month % 12) + 12) % 12;
    return SaveNameOf(gpPlayer ? gpPlayer->GetName() : "", TextStrings.GetString(kMonthKeys[month]), date.year);
}

// "St. Lucia", "MARCH" and 1940 first give "St. Lucia_MAR_1940", and the filter then drops the
// dot, leaving "St Lucia_MAR_1940". Text beyond the buffer is cut from the end, so a very long
// country name costs the year and month first. Null strings count as empty.
std::string COptMain::SaveNameOf(const char* country, const char* month, int year)
{
    char name[CFileDialog::kSelectionSize];
    std::snprintf(name, sizeof name, "%s_%.3s_%d", country ? country : "", month ? month : "", year);
    // The country's name is data: what the name field would refuse to take
    // from the keyboard is left out, so the name can be typed as shown.
    std::string out;
    for (const char* p = name; *p; ++p)
        if (!std::strchr(",./:;\\", *p))
            out.push_back(*p);
    return out;
}

int COptMain::HandleInput(CGXInputEvent* event) { return Update(event); }

int COptMain::IsOver(CPoint& p) const
{
    const CPoint at = background->GetPosition();
    return p.x > at.x && p.x < at.x + background->GetWidth() && p.y > at.y && p.y < at.y + background->GetHeight()
               ? 1
               : 0;
}

// The flags must fall together with the pointer, because Update uses fileDialog unchecked whenever
// either flag is set.
void COptMain::DropDialog()
{
    delete fileDialog;
    fileDialog = nullptr;
    saving = 0;
    loading = 0;
}

void COptMain::FinishSave()
{
    // A game without a name would be the hidden ".gxg": the dialog stays
    // open until the player names one.
    if (!fileDialog->GetName()[0]) {
        // Clearing both marks undoes the OK, so the next event goes to the dialog as if it had not
        // been pressed.
        fileDialog->done = 0;
        fileDialog->accepted = 0;
        return;
    }
    // The returned text is owned here and released on every way out. It is fetched before
    // DropDialog deletes the dialog.
    std::unique_ptr<char[]> selected(fileDialog->GetSelected());
    bool asked = false;
    if (selected && gpGame) {
        const std::string path = std::string(selected.get()) + "." + kExtension;
        // Set to -1 before the request so that a 0 left by an earlier save can't be taken for this
        // one's failure.
        gpGame->m_nLastSaveResult = -1;
        // The path check comes first, and a refused path never reaches RequestSave.
        asked = IsSafeGamePath(path.c_str()) && gpGame->RequestSave(path.c_str());
    }
    if (asked)
        gSaveAsked = true;
    else
        ShowBox(kSaveFailedKey);
    DropDialog();
    Close();
}

void COptMain::FinishLoad()
{
    // Unlike saving, an empty name does not keep the dialog open: it leads to the NOFILE box and
    // the menu closes.
    std::unique_ptr<char[]> selected(fileDialog->GetName()[0] ? fileDialog->GetSelected() : nullptr);
    bool asked = false;
    if (selected && gpGame) {
        const std::string path = std::string(selected.get()) + "." + kExtension;
        if (IsSafeGamePath(path.c_str()))
            if (FILE* f = OpenGameFile(path.c_str(), "rb")) {
                std::fclose(f);
                asked = gpGame->RequestLoad(path.c_str());
            }
    }
    if (!asked)
        ShowBox("NOFILE");
    DropDialog();
    Close();
}

// Actions that open a child window pass on the button's own answer and leave the menu open; those
// that close it return 1. Unknown actions act like back.
int COptMain::Act(int action, int answer)
{
    switch (action) {
    case kLoad:
        loading = 1;
        fileDialog = new CFileDialog(TextStrings.GetString("LOADGAME"), background, "", kSaveGameFolder, kExtension);
        return answer;
    case kSave:
        saving = 1;
        fileDialog = new CFileDialog(TextStrings.GetString("SAVEGAME"), background, DefaultSaveName().c_str(),
                                     kSaveGameFolder, kExtension);
        return answer;
    case kOptions:
        settings = new CGameSettings(background);
        settingsOpen = 1;
        return answer;
    case kHints:
        Close();
        // The hint box joins the interface's window list itself.
        if (_OpenHints)
            _OpenHints();
        else
            new CHints;
        return 1;
    case kQuit: {
        // Without an open session the key is QUIT; within one, the host gets QUITHOST and others
        // get QUITCLIENT.
        const char* key = !RoutingHooks::IsSessionOpen() ? "QUIT" : CGXGame::IsHost() ? "QUITHOST" : "QUITCLIENT";
        // Closed first, so that the question takes the input from here on;
        // the date the menu stopped stays still while the player decides.
        Close();
        new CQuestionBox(key, 0, true);
        return 1;
    }
    case kBack:
    default:
        Close();
        return 1;
    }
}

int COptMain::Update(CGXEvent* event)
{
    if (closed || !event)
        return 0;
    if (CGXGame::IsTutorial()) {
        // Repeated on each event while the tutorial runs, before the buttons see it, so neither
        // can fire.
        Disable(buttons[kSave]);
        Disable(buttons[kLoad]);
    }
    if (saving || loading) {
        const int r = fileDialog->Update(event);
        // The result is kept in r because the handlers below delete the dialog.
        if (r != 0 && fileDialog->done) {
            if (!fileDialog->accepted)
                DropDialog();
            else if (saving)
                FinishSave();
            else
                FinishLoad();
        }
        return r;
    }
    if (settingsOpen) {
        const int r = settings->Update(event);
        // Tested whatever the answer was; the window only marks itself done and is deleted here,
        // after its Update has returned.
        if (settings->done) {
            delete settings;
            settings = nullptr;
            settingsOpen = 0;
        }
        return r;
    }
    for (int i = 0; i < kActions; ++i) {
        const int r = buttons[i]->Update(event);
        // The loop ends at the first button that fires, so one event starts at most one action.
        if (r != 0 && buttons[i]->fired)
            return Act(i, r);
    }
    return 0;
}

int COptMain::Draw(CGXDrawType type)
{
    CImage* screen = CVideo::pBackBuffer;
    if (closed || !screen)
        return 0;
    background->SetDestinationImage(screen);
    background->Draw(type);
    // An open dialog or settings window replaces the header and buttons, matching the way Update
    // withholds events from them.
    if (fileDialog) {
        fileDialog->Draw(type);
        return 0;
    }
    if (settings) {
        settings->Draw(type);
        return 0;
    }
    InterfaceFont(kHeaderFont)
        ->PrintCenter(TextStrings.GetString("OPTHEADER"), _nXPos + background->GetWidth() / 2, _nYPos + kHeaderY,
                      screen, 0xFFFF);
    for (CGXBtn* b : buttons) {
        b->SetDestinationImage(screen);
        b->Draw(type);
    }
    return 0;
}
