// The frame of the game's boxes and the start-of-game box.
#include "windows/GameBoxes.h"

#include <algorithm>
#include <cstring>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/BoxPictures.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/DirectPlay.h"
#include "multiplayer/session/Network.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/Settings.h"
#include "sprites/PlayerInfo.h"
#include "windows/Hints.h"
#include "windows/Player.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr const char* kFont18Bold = "GFX/fonts/garamond18bold.bmp";

unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }

struct PartLook {
    const char* font;
    bool white;
};
// One row for each part, in part order. A false flag means gold, so parts 1 and 3 are the white,
// bold ones.
const PartLook kStartLooks[CGameBoxFrame::kParts] = {
    {kFont14, false}, {kFont18Bold, true}, {kFont14, false}, {kFont14Bold, true},
    {kFont14, false}, {kFont14, false},    {kFont14, false}, {kFont14, false},
};

// Without settings the answer is 0, which turns off the optional mission and victory point texts
// as well as the hints.
int SettingsWord(int word) { return gpSettings ? gpSettings->GetWord(word) : 0; }

// This machine's slot in the session; 0 without one.
int ReadLocalSessionSlot() { return CNetwork::pDP ? CNetwork::pDP->m_nLocalSlot : 0; }

}  // namespace

namespace GameBoxHooks {
int (*LocalSessionSlot)() = ReadLocalSessionSlot;
}

// ---------------------------------------------------------------- the frame

CGameBoxFrame::CGameBoxFrame(CGXCountryID c) : country(c)
{
    // The first five parts are 160 wide to fit between the shields, the last three 288. DrawFrame
    // derives the left edge from this width, so a different width here needs a change there too.
    for (int n = 0; n < kParts; ++n) {
        parts[n] = CBoxPart{LoadedFont(kStartLooks[n].font), kStartLooks[n].white ? White() : Gold(),
                            n < 5 ? 160 : 288, {}};
    }
}

// Undoes Enlist, so the window list keeps no pointer to a destroyed box.
CGameBoxFrame::~CGameBoxFrame() { RemoveMessageBoxWindow(this); }

void CGameBoxFrame::SetPart(int n, CFont* font, unsigned short colour)
{
    if (n < 0 || n >= kParts)
        return;
    parts[n].font = font;
    parts[n].colour = colour;
}

// The array holds four bytes, so a longer name is cut to three characters: "abcd" becomes "abc".
// InitShield builds the picture's file name from it, so set it before the frame is drawn.
void CGameBoxFrame::SetBanner(const char* name) { std::snprintf(bannerName, sizeof bannerName, "%s", name ? name : ""); }

void CGameBoxFrame::SetToUpper(int n)
{
    if (n < 0 || n >= kParts)
        return;
    for (std::string& line : parts[n].lines) {
        std::vector<char> upper(line.size() + 1);
        toupperstring(line.c_str(), upper.data(), upper.size());
        line = upper.data();
    }
}

// Traced with "Head;One;;Three": part 0 gets "Head", part 1 "One", part 2 an empty piece and part
// 3 "THREE". Two semicolons in a row thus skip a part without shifting the later ones.
void CGameBoxFrame::InsertText(const char* text)
{
    const char* t = text ? text : "";
    int part = 0;
    auto add = [&](const char* from, size_t length) {
        char piece[kPartSize];
        // One byte is kept for the terminator; a longer piece is cut, not carried over into the
        // next part.
        const size_t n = length < kPartSize - 1 ? length : kPartSize - 1;
        std::memcpy(piece, from, n);
        piece[n] = '\0';
        if (part == 3) {
            char upper[kPartSize];
            toupperstring(piece, upper);
            std::memcpy(piece, upper, sizeof piece);
        }
        parts[part].AddText(piece);
    };
    const char* start = t;
    for (const char* p = t; *p; ++p) {
        if (*p != ';')
            continue;
        add(start, static_cast<size_t>(p - start));
        start = p + 1;
        if (part == kParts - 1)
            return;  // the eighth semicolon ends the text
        ++part;
    }
    // The last piece has no semicolon behind it and is added here. A null or empty text still adds
    // one empty piece to part 0.
    add(start, std::strlen(start));
}

// The banners go in first, so a shield lies on top where the two meet.
void CGameBoxFrame::InitShield(CGXCountryID c)
{
    shield = BoxSprite(CNiceMsgBoxBase::ShieldName(c), "shield palette.bmp", 4);
    banner = BoxSprite(std::string("GFX/Map/Shields/shield_flarp_") + bannerName + ".bmp", "palette_medal.bmp", 1);
    DrawSpriteAt(banner.get(), 8, 52, picture);
    DrawSpriteAt(banner.get(), 250, 52, picture);
    DrawSpriteAt(shield.get(), 12, 14, picture);
    DrawSpriteAt(shield.get(), 254, 14, picture);
}

int CGameBoxFrame::BaseHeight() const
{
    // Parts 0 and 1 do not count towards the height. An empty part still adds its gap of 5, so the
    // least is 130; three lines of height 16 in one part raise that to 178.
    int h = 100;
    for (int p = 2; p < kParts; ++p)
        h += static_cast<int>(parts[p].lines.size()) * parts[p].LineHeight() + 5;
    return h;
}

CPoint CGameBoxFrame::CentredPosition(int h)
{
    // On a back buffer of 1024 x 768 a box 300 high lands at x 400 + 64 = 464 and y 384 - 150 =
    // 234.
    return CPoint((CVideo::GetBackBufferWidth() - 224) / 2 + 64, CVideo::GetBackBufferHeight() / 2 - h / 2);
}

CPoint CGameBoxFrame::ButtonPlace() const
{
    if (!button)
        return CPoint(0, 0);
    // Relative to the window, so callers add x and y for the screen. A button 100 wide in a box of
    // 320 starts at 110.
    return CPoint(width / 2 - button->GetWidth() / 2, height - button->GetHeight() - 16);
}

void CGameBoxFrame::DrawFrame()
{
    InitShield(country);
    int y = 17;
    for (const CBoxPart& part : parts) {
        // Both widths share one centre line: 80 + 80 and 16 + 144 are both 160, the middle of the
        // box.
        const int left = part.width == 160 ? 80 : 16;
        const int lh = part.LineHeight();
        if (part.font && picture)
            for (size_t k = 0; k < part.lines.size(); ++k)
                part.font->PrintDropCenter(part.lines[k].c_str(), left + part.width / 2,
                                           y + static_cast<int>(k) * lh, picture, part.colour);
        // The step is the one BaseHeight sums up, lines times line height plus 5, and it is taken
        // even when a part has no font. Change both together or the text outgrows the box.
        y += static_cast<int>(part.lines.size()) * lh + 5;
    }
}

void CGameBoxFrame::MakeButton(const char* captionKey)
{
    // The place depends on the window's size and position, so the window must be laid out before
    // the button is made.
    button = CaptionButton(TextStrings.GetString(captionKey), kFont14Bold, 13);
    const CPoint at = ButtonPlace();
    button->MoveTo(x + at.x, y + at.y);
}

void CGameBoxFrame::PlaceAndDrawButton()
{
    if (!button)
        return;
    const CPoint at = ButtonPlace();
    // The picture has its own origin, so the button is moved to window coordinates for drawing and
    // back to screen coordinates afterwards, where the mouse has to find it.
    button->MoveTo(at.x, at.y);
    if (picture) {
        button->SetDestinationImage(picture);
        button->Draw(CGXDrawType(0));
    }
    button->MoveTo(x + at.x, y + at.y);
}

bool CGameBoxFrame::ButtonPressed(CGXEvent* event)
{
    if (!button)
        return false;
    const CPoint at = ButtonPlace();
    // Placed anew before it sees the event, so the area that takes the click follows a window that
    // has moved.
    button->MoveTo(x + at.x, y + at.y);
    return button->Update(event) != 0 && button->fired;
}

void CGameBoxFrame::Enlist() { AddMessageBoxWindow(this); }

void CGameBoxFrame::SaveBackground()
{
    // Cleared first, so that a failed lock leaves no stale copy for RestoreBackground to put back.
    background.clear();
    if (!picture)
        return;
    if (unsigned char* px = picture->Lock()) {
        background.assign(px, px + static_cast<size_t>(picture->height) * static_cast<size_t>(picture->pitch));
        picture->Unlock();
    }
}

void CGameBoxFrame::RestoreBackground()
{
    // The sizes must agree before the copy: an empty save, or a picture whose height or pitch has
    // changed since, is left as it is.
    if (!picture || background.size() != static_cast<size_t>(picture->height) * static_cast<size_t>(picture->pitch))
        return;
    if (unsigned char* px = picture->Lock()) {
        std::memcpy(px, background.data(), background.size());
        picture->Unlock();
    }
}

void CGameBoxFrame::DrawTable(CNewListBox* table, int tableY, CGXDrawType type)
{
    if (!table)
        return;
    table->MoveTo(0, tableY);
    table->Draw(type);
    table->MoveTo(x + 0, y + tableY);
}

// ---------------------------------------------------------------- start box

CStartupBox::CStartupBox(CGXCountryID c) : CGameBoxFrame(c) {}

// Builds the semicolon text that InsertText splits, from the key's "_HEADER" and "_1" to "_4"
// entries. The tests are nested, so an empty "_2" also leaves out "_3" and "_4", and the game
// type's own text then follows in an earlier part.
std::string CStartupBox::AssembleText(const char* key, int gameType)
{
    const std::string k = key ? key : "";
    auto text = [&](const char* suffix) { return std::string(TextStrings.GetString((k + suffix).c_str())); };
    std::string t = text("_HEADER") + ";" + text("_1");
    const std::string t2 = text("_2"), t3 = text("_3"), t4 = text("_4");
    if (!t2.empty()) {
        t += ";" + t2;
        if (!t3.empty()) {
            t += ";" + t3;
            if (!t4.empty())
                t += ";" + t4;
        }
    }
    auto get = [](const char* key) { return std::string(TextStrings.GetString(key)); };
    char formatted[kTextSize];
    auto cut = [](std::string s) {
        if (s.size() > kTextSize - 1)
            s.resize(kTextSize - 1);
        return s;
    };
    // A text whose conversions do not match its argument is shown as
    // written: the table is data, never a format of its own.
    auto fill = [&](const std::string& format, TextArg arg) {
        // Cut before the check, so the text that is tested is exactly the one that gets formatted.
        const std::string f = cut(format);
        if (!FormatMatches(f.c_str(), {arg})) {
            FormatWith(formatted, sizeof formatted, k.c_str(), f.c_str(), {arg});  // logs the key once
            return f;
        }
        return std::string(FormatWith(formatted, sizeof formatted, k.c_str(), f.c_str(), {arg}));
    };
    switch (gameType) {
    case 0:
    case 1: {
        // Types 0 and 1 share their wording but not the argument: type 0 fills in a date, type 1
        // the number of victory points.
        t += ";" + get("SCENARIO_STANDSUP_INFO1") + "\n\n";
        if (SettingsWord(CSettings::kWordMissions) != 0)
            t += get("SCENARIO_STANDSUP_MISSION") + "\n\n";
        if (SettingsWord(CSettings::kWordBaseVp) != 0)
            t += get("SCENARIO_STANDSUP_BASEVP");
        if (gameType == 0) {
            CDate last = CGXGame::GetEndDate();
            // The text names the day before the end date: an end on 1 January is shown as 31
            // December.
            last.AddDays(-1);
            char date[128];
            ConvertToLocaleTime(date, sizeof date, last);
            return fill(t, TextArg(date));
        }
        return fill(t, TextArg(static_cast<int>(CGXGame::_nVictoryPoints)));
    }
    case 2:
        t += ";" + get("SCENARIO_F1INFO") + "\n \n" + get("SCENARIO_DEATHMATCH_INFO1") + "\n \n" +
             get("SCENARIO_DEATHMATCH_INFO2");
        return fill(t, TextArg(static_cast<int>(CGXGame::_nDMProvinces)));
    case 3: {
        t += "\n;" + get("SCENARIO_F1INFO") + "\n" + get("SCENARIOMISS_5");
        std::string list;
        for (int id = 1; id < CGXCountry::kSlots; ++id) {
            const CGXCountry* c = CGXCountry::AtSlot(id);
            if (!c || !c->m_bMajor)
                continue;
            list += std::string(c->GetName()) + " : " + c->GetMissionAreaName() + "\n";
            // More lines would be lost in the cut to 2047 characters anyway, so the loop stops
            // early.
            if (list.size() >= kTextSize)
                break;
        }
        // The temporary string made by cut lives until the whole call has returned, so the pointer
        // inside the argument stays valid while the text is formatted.
        return fill(t, TextArg(cut(list).c_str()));
    }
    default:
        return cut(t);
    }
}

namespace {
// Whether the game on the table was loaded from a saved game.
bool ResumedGame() { return gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved; }
}  // namespace

void CStartupBox::SetText(const char* key)
{
    std::string text = AssembleText(key, CGXGame::_nGameType);
    if (ResumedGame()) {
        // Just the part before the first semicolon is replaced: "Start;Goals" keeps ";Goals".
        // Without a semicolon find answers npos, which min turns into the text's size; substr
        // would throw on npos itself.
        const size_t header = std::min(text.find(';'), text.size());
        text = std::string(TextStrings.GetString("RESUMEDGAME_HEADER")) + text.substr(header);
    }
    InsertText(text.c_str());
}

void CStartupBox::Init()
{
    // The height comes from the lines already in the parts, so SetText has to run before this. The
    // frame is drawn after the window has its size.
    const int h = BaseHeight();
    CPoint at = CentredPosition(h);
    CWindow::Init(&at, CPoint(kWidth, h), 16);
    DrawFrame();
    Enlist();
}

void CStartupBox::InitBox()
{
    Init();
    MakeButton("BOX_BUTTON");
}

int CStartupBox::Update(CGXEvent* event)
{
    if (ButtonPressed(event)) {
        // Answering 1 makes the window list delete the box, so the event goes no further and no
        // member is touched after this.
        StartTheGameFromTheStartBox();
        return 1;
    }
    return CWindow::Update(event);
}

int CStartupBox::Draw(CGXDrawType type)
{
    // The button has to be in the picture before the base class draws the window.
    PlaceAndDrawButton();
    return CWindow::Draw(type);
}

void StartTheGameFromTheStartBox()
{
    s_log.info("the start box is closed: the player is ready");
    if (CGXGame::IsMultiPlayer()) {
        auto* e = new CGXBootUpEvent(_CGXEVT_PLAYER_START_, ALLID);
        // The hook may be set to null, which reports slot 0, as does the default reader when there
        // is no session.
        e->GetData()->player = GameBoxHooks::LocalSessionSlot ? GameBoxHooks::LocalSessionSlot() : 0;
        e->GetData()->value = gpGame ? gpGame->m_nChecksum : 0;
        if (CGXGame::IsHost())
            PostLocalEvent(e);
        else
            PostGlobalEvent(e);
    } else {
        PostLocalEvent(new CGXGenericEvent(_CGXEVT_START_GAME_TIMER_, ALLID));
    }
    if (SettingsWord(CSettings::kWordHintsShown) != 0 && !ResumedGame()) {
        // The hint box joins the interface's window list itself.
        if (GameBoxHooks::OpenHints)
            GameBoxHooks::OpenHints();
        else
            new CHints;
    }
}

// ------------------------------------------------------- the session's hooks

namespace {

// Only a local player with a screen meets the boxes; a world without one
// (the headless runs of the world's own tests) goes on as before.
bool PlayerHasScreen() { return gpPlayer && gpPlayer->HasInterface() && gpInterface; }

void OpenStartBox(int32_t country, const char* key)
{
    if (!PlayerHasScreen()) {
        s_log.info("no start box: the local player has no screen");
        return;
    }
    // The pointer is not kept: InitBox enters the box in the window list, which owns it from then
    // on. The text goes in first because the layout measures it.
    auto* box = new CStartupBox(country);
    box->SetText(key);
    box->InitBox();
    s_log.info("the start box opens for country %d", static_cast<int>(country));
}

void OpenEndBox(int32_t player, int32_t winner)
{
    if (!PlayerHasScreen())
        return;
    auto* box = new CEndBox(player, winner);
    box->SetText();
    box->InitBox();
}

}  // namespace

// Connects the session's and the player's hooks with the boxes. Until it has run, these hooks do
// not lead to the functions here.
void InstallGameBoxes()
{
    gGameHooks.OpenStartBox = OpenStartBox;
    gGameHooks.OpenEndBox = OpenEndBox;
    // The player information is cleared before the game's windows are closed, and skipped when
    // there is none.
    gGameHooks.CloseGameBoxes = [] {
        if (gpPlayerInfo)
            gpPlayerInfo->Clear();
        CloseGameWindows();
    };
    // The lambda passes the new CInfoBox on as its base, CWindow, the type this hook answers with.
    CGXPlayer::OpenInfoBox = [](CGXCountryID country, const char* key) -> CWindow* { return OpenInfoBox(country, key); };
}
