/*
 * Builds and dismantles the global program state that interface tests run in: folders, texts,
 * pixel format, back buffer, tiles, settings, clock and input. SetUp fills these globals step by
 * step, and TearDown deletes or resets them so that the next test in the same process does not
 * inherit them. Events posted through CInput go to a recording hook, which stores them in the
 * shared posted list, while Event builds one that a test hands straight to a widget. Pixel and
 * SetPixel work on the back buffer that drawing reaches through CVideo::pBackBuffer.
 */
#include "InterfaceFixture.h"

#include "program/GameAssembly.h"

#include <cstring>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "sprites/UnitSprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/Window.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "windows/Player.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace uitest {

std::vector<Posted> InterfaceTest::posted;

namespace {
// The hook owns the event it is given: the fields are copied before the delete, because d was
// obtained from e.
void Record(CGXInputEvent* e)
{
    const CGXInputEventData* d = e->GetData();
    InterfaceTest::posted.push_back(Posted{static_cast<int>(e->GetType()), d->key, d->modifier, d->x, d->y});
    delete e;
}
CSettings* gSettings = nullptr;
int gCount = 0;
}  // namespace

void InterfaceTest::SetUp()
{
    InstallGameAssembly();
    // The process id keeps test processes running side by side apart, and the counter separates
    // tests within one process: the first test of process 4321 uses vt2ui.4321.1.
    user = std::filesystem::temp_directory_path() /
           ("vt2ui." + std::to_string(::getpid()) + "." + std::to_string(++gCount));
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    SetGameFoldersForTest(VT2_DATA_DIR, user.string().c_str());
    CLexer::InitTokens();
    TextStrings.Init(GXLANGUAGE_0);
    CCountryDB::Init();
    CVideo::_RGBFormat = RGB_565;
    CImageBase::Transparent16Bit = 0x07E0;
    CPalette::RecalcPalettes();
    SetBackBuffer(kWidth, kHeight);
    // The flag outlives the fixture object, so the fonts are loaded by the first test of the
    // process and TearDown has no matching unload.
    static bool fonts = false;
    if (!fonts) {
        LoadGameFonts();
        fonts = true;
    }
    CWindow::InitClass();
    CWindow::_CenterPos = CPoint(200, 100);
    gpWindowsTiles16 = new CWindowsTiles(16);
    gpWindowsTiles8 = new CWindowsTiles(8);
    CGXGenericButton::InitSprites();
    gSettings = new CSettings;
    gpSettings = gSettings;
    gSettings->InitSettings();
    InitTimer(15);
    CInput::Reset();
    posted.clear();
    CInput::SetPostHook(Record);
    InterfaceHooks::ResetAll();
    CGXEndOfYearReport::_isShown = 0;
    CGXGame::_inGame = 0;
}

void InterfaceTest::TearDown()
{
    delete gpInterface;
    gpInterface = nullptr;
    delete gpPlayer;
    gpPlayer = nullptr;
    CGXGenericButton::DeInitSprites();
    delete gpWindowsTiles16;
    delete gpWindowsTiles8;
    gpWindowsTiles16 = gpWindowsTiles8 = nullptr;
    CWindow::ShutdownClass();
    CVideo().RemoveCursors();
    KillTimer();
    gpSettings = nullptr;
    delete gSettings;
    gSettings = nullptr;
    CInput::Reset();
    InterfaceHooks::ResetAll();
    SessionHooks::ResetAll();
    RoutingHooks::ResetAll();
    gGameHooks = CGXGameHooks();
    gInitCursorsHook = nullptr;
    CGXGame::_inGame = 0;
    CGXEndOfYearReport::_isShown = 0;
    // Unit-sprite prototypes name pictures of the database: they go first.
    CUnitSprite::ShutDown();
    CSprite::FreeImageDB();
    CPalette::_DB.DeleteAll();
    CVideo::pPalette = nullptr;
    delete CVideo::pBackBuffer;
    CVideo::pBackBuffer = nullptr;
    SetGameFoldersForTest(nullptr, nullptr);
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
}

void InterfaceTest::SetBackBuffer(int w, int h, uint16_t fill)
{
    // The old buffer is deleted first, so a pointer taken from it before this call is dangling
    // afterwards.
    delete CVideo::pBackBuffer;
    CVideo::pBackBuffer = new CImage(w, h, 16, IMAGE_SYSTEM);
    CVideo::pBackBuffer->Fill16Bit(fill);
}

uint16_t InterfaceTest::Pixel(int x, int y)
{
    unsigned char* p = CVideo::pBackBuffer->Lock(x, y);
    uint16_t v = 0;
    std::memcpy(&v, p, 2);
    CVideo::pBackBuffer->Unlock();
    return v;
}

void InterfaceTest::SetPixel(int x, int y, uint16_t v)
{
    unsigned char* p = CVideo::pBackBuffer->Lock(x, y);
    std::memcpy(p, &v, 2);
    CVideo::pBackBuffer->Unlock();
}

void InterfaceTest::StartGame(bool client, bool multiplayer)
{
    // The two flags combine: a multiplayer client has a session that it does not host, with two
    // players. A player that already exists is kept.
    CGXGame::_inGame = 1;
    if (client) {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }
    if (multiplayer) {
        gGameHooks.NetworkExists = [] { return true; };
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionPlayerCount = [] { return 2; };
    }
    if (!gpPlayer)
        gpPlayer = new CGXPlayer(1);
}

CGXInputEvent* InterfaceTest::Event(int type, int key, int x, int y) { return CInput::MakeEvent(type, key, 0, x, y); }

void InterfaceTest::SetTicks(uint32_t ticks) { gpTimer->m_nAnimTicks = ticks; }

}  // namespace uitest
