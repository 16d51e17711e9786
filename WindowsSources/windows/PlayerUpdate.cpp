// The local player's update: every event addressed to its country and every
// input event the interface offers it passes here, in a fixed order (pause
// handler, chat, report, pop-ups, the country, an open confirmation, the
// shown window, the map). On the calendar events it sends merchants by
// itself, refreshes the centres' captions and saves the game now and then.
#include "windows/Player.h"
#include "windows/PopupDialog.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "Elements/Paths.h"
#include "foundation/Random.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "interface/ButtonDB.h"
#include "interface/Chat.h"
#include "interface/ConfirmDialog.h"
#include "interface/InformationWindow.h"
#include "interface/Interface.h"
#include "map/GameMap.h"
#include "map/ShowDots.h"
#include "military/UnitList.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/SafeFile.h"
#include "session/Settings.h"
#include "sprites/PlayerInfo.h"
#include "sprites/SpriteWorld.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Fortress.h"
#include "world/Goods.h"
#include "sound/Sound.h"
#include "military/Unit.h"
#include "military/NavalUnit.h"
#include "sprites/UnitSprite.h"
#include <algorithm>
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(gLog);

namespace {

constexpr int kTypeQuestionA = 370;
constexpr int kTypeQuestionB = 371;
constexpr int kGameTypeMission = 3;
constexpr int kMessageMerchantSent = 19;
// Bits of the map mode's flags. Without the units bit no selection box can be started, and without
// the constructions bit a double click on a port does nothing.
constexpr int kFlagUnits = 0x1;
constexpr int kFlagConstructions = 0x10;
constexpr int kModeNormal = 1;
constexpr int kModeSingleGood = 2;
constexpr int kModeResources = 3;
constexpr int kModeTrade = 4;
constexpr int kModeDiplomacy = 5;
constexpr int kModeReligion = 7;
// The largest saved game the autosave copies (a scenario of the whole
// world is a few megabytes).
constexpr long kMaxAutosaveSize = 256L << 20;

// The input group: the events the pop-ups see and the country never does.
bool IsInputGroup(int type)
{
    switch (type) {
    case 12:
    case _CGXEVT_MOUSEMOVE_:
    case _CGXEVT_MOUSELBUP_:
    case _CGXEVT_MOUSERBUP_:
    case _CGXEVT_MOUSELBDOWN_:
    case _CGXEVT_MOUSELBHELD_:
    case _CGXEVT_MOUSELBDOUBLECLICK_:
    case _CGXEVT_KEYUP_:
    case _CGXEVT_TICK_ANIMATIONS_:
        return true;
    default:
        return false;
    }
}

void PlayInterfaceSound(int slot)
{
    if (gpSound)
        gpSound->Play(slot);
}

// Gives null for a missing province, a province without a port and an empty port, so Begin is
// dereferenced only when there is a ship.
CGXUnit* FirstFleetInPort(CProvince* p)
{
    if (!p || !p->port || p->port->ships.IsEmpty())
        return nullptr;
    return *p->port->ships.Begin();
}

// Whether the screen point lies on the province's goods symbol, where the
// map draws it: at the province's construction point (the middle of its
// bounding box lies in the sea for many curved coastal provinces).
bool HitsGoodsSymbol(int province, CPoint point)
{
    CProvince* p = CGXPlayer::ProvinceAt(province);
    CGoods* goods = p ? p->GetGoodsProduced() : nullptr;
    if (!goods || !goods->resourcePicture)
        return false;
    // The picture belongs to the goods, not to the province, so it is first moved to this
    // province. Within would otherwise test the place where it was last put.
    goods->resourcePicture->MoveTo(p->constructionX, p->constructionY);
    return goods->resourcePicture->Within(point.x, point.y);
}

// The input group without the animation tick, whose payload is a CGXAnimTickEventData and must not
// be read as mouse or key data.
bool IsInputEvent(int type) { return type != _CGXEVT_TICK_ANIMATIONS_ && IsInputGroup(type); }

// Gives null for events outside the input types. Callers therefore use the result without a check
// only under a case label of a mouse or key event.
const CGXInputEventData* InputOf(CGXEvent* event)
{
    return IsInputEvent(static_cast<int>(event->GetType())) ? static_cast<CGXInputEvent*>(event)->GetData() : nullptr;
}

// Without settings the option is 0, which AutosaveCountdownFor turns into -1, no autosave.
int AutosaveOption() { return gpSettings ? gpSettings->GetWord(CSettings::kWordAutosave) : 0; }

std::string SaveGamePath(const char* name) { return std::string(kSaveGameFolder) + "/" + name; }

// A missing or too short payload counts as 0 ticks, which leaves the blink counters where they
// are.
int AnimationTicks(CGXEvent* event)
{
    auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
    if (!data || event->GetDataSize() < sizeof(CGXAnimTickEventData))
        return 0;
    return data->ticks;
}

}  // namespace

int CGXPlayer::HandleInput(CGXInputEvent* event) { return Update(event); }

// Results other than 1 and 2 pass through unchanged: 0 means that nobody took the event and 3 that
// it was taken.
int CGXPlayer::Update(CGXEvent* event)
{
    if (!event)
        return 0;
#ifdef VT2_POS_EDITOR
    // The development build's position editor sees every event first.
    if (PosEditorWanted()) {
        if (const int taken = Editor(event); taken != 0)
            return taken;
    }
#endif
    const int r = UpdateInOrder(event);
    // The lists that hold the player (the game's objects, the display list)
    // would delete it on a "close me" or move it on a "to the front": a
    // window's or dialog's such answer is only "taken" for them.
    return r == 1 || r == 2 ? 3 : r;
}

// Offers the event to one listener after another. A nonzero answer from most of them ends the
// walk, so the position of a step decides what it can miss: work placed below the pop-ups or the
// confirmation does not happen for events they take.
int CGXPlayer::UpdateInOrder(CGXEvent* event)
{
    const int type = static_cast<int>(event->GetType());
    // The hint overlays hear every event of the player (the display list
    // hands them the animation ticks); they never take one.
    if (gpPlayerInfo && type != _CGXEVT_TICK_ANIMATIONS_)
        gpPlayerInfo->Update(event);
    int r = pauseHandler.Update(event);
    if (r != 0)
        return r;
    // The chat line gets its tick before the report is asked, because a report that takes the
    // event ends the walk.
    if (type == _CGXEVT_TIMER_TICK_LOOP_ && chatLine)
        chatLine->Update(event);
    UpdateMessages(event);
    if ((r = CGXEndOfYearReport::Update(event)) != 0)
        return r;

    switch (type) {
    case _CGXEVT_GAME_END_:
        PostWinner();
        return 3;
    case _CGXEVT_TIMER_MONTH_:
        if (CGXGame::_nGameType != kGameTypeMission)
            UpdateRank();
        break;
    case _CGXEVT_GAME_WINNER_:
        // The frame loop leaves the game and AreYouTheWinner opens its page.
        if (gpGame && event->GetEventData() && event->GetDataSize() >= sizeof(CGXWinnerEventData)) {
            gpGame->m_nWinner = static_cast<CGXWinnerEvent*>(event)->GetData()->country;
            gpGame->m_bGameOver = 1;
        }
        return 3;
    case kTypeQuestionA:
    case kTypeQuestionB:
        return QuestionHandler(event);
    default:
        break;
    }
    CheckIfMissionDone();
    CheckVpWinner();

    if (IsInputGroup(type)) {
        // The pass object lives only in this branch, so it is gone before the confirmation, the
        // window and the map get the event.
        const CPopupDialog::PlayerPass pass;
        if ((r = popups.Update(event)) != 0) {
            // The early return skips the reset at the end of this method. Without this line a
            // button release taken by a pop-up would leave the drag running.
            dragFlag = 0;
            return r;
        }
    } else if (CGXCountry::Update(event) == 3) {
        return 3;
    }

    // While a confirmation is open this block always returns, so the buttons, the shown window and
    // the map get nothing. An answer of 1 asks for the dialog to be closed: it is deleted here,
    // and Update passes the 1 on as 3.
    if (confirmDialog) {
        r = confirmDialog->Update(event);
        if (r == 1) {
            delete confirmDialog;
            confirmDialog = nullptr;
        }
        return r;
    }

    RefreshButtons();
    // Several requests between two events cost one rebuild. The mark is cleared first, so a
    // request raised during the rebuild survives until the next event.
    if (fogRequest) {
        fogRequest = 0;
        GenerateFogOfWar();
        CGameMapView::InvalidateMap();
    }

    const CGXInputEventData* input = InputOf(event);
    switch (type) {
    case _CGXEVT_MOUSEMOVE_:
        // Moving onto the side bar or an interface window gives up the selection box.
        if (IsOverSideBar(CPoint(input->x, input->y)) || (gpInterface && gpInterface->IsWindowAt(input->x, input->y)))
            dragFlag = 0;
        break;
    case _CGXEVT_MOUSELBDOWN_:
        // A box can start only on the bare map, in a map mode that shows units. Its first corner
        // comes from CInput::MousePosition, the source DragBox reads for the opposite corner, so
        // both are measured alike.
        if (!IsOverSideBar(CPoint(input->x, input->y)) && !(gpInterface && gpInterface->IsWindowAt(input->x, input->y)) &&
            (CGameMapBase::MapMode.flags & kFlagUnits)) {
            const CPoint at = CInput::MousePosition();
            dragStartX = at.x;
            dragStartY = at.y;
            dragFlag = 1;
        }
        break;
    case _CGXEVT_KEYUP_:
        // A key that was handled stops here; one that was not goes on to the shown window.
        if ((r = HandleKeyPress(input->key)) != 0)
            return r;
        break;
    case _CGXEVT_TIMER_MONTH_:
        AutomaticMerchants();
        UpdateCotCaptions();
        break;
    case _CGXEVT_TIMER_YEAR_:
        AutoSave();
        break;
    case _CGXEVT_TIMER_TICK_LOOP_:
        if (CInformationWindow* shown = GetWindow(currentState))
            shown->Update(event);
        SetHelpTextAndCursor();
        CheckAutosaveOption();
        break;
    case _CGXEVT_TICK_ANIMATIONS_:
        // AnimationTick passes the tick to the shown window itself, so returning here keeps the
        // window from getting it twice. The 0 leaves the tick free for others.
        AnimationTick(event);
        return 0;
    case _CGXEVT_REFRESHWINDOWS_:
        UpdateCotCaptions();
        break;
    case _CGXEVT_GAME_STARTED_:
        GameStarted();
        break;
    default:
        break;
    }

    r = 0;
    // The window is looked up only now, because the cases above can have switched it, as
    // GameStarted does. The map gets the event only if the window leaves it alone.
    if (CInformationWindow* shown = GetWindow(currentState))
        r = shown->Update(event);
    if (r == 0)
        r = MapInput(event);
    // The release ends the drag even when the window took it. This has to follow MapInput, which
    // may still have to close the box.
    if (type == _CGXEVT_MOUSELBUP_)
        dragFlag = 0;
    return r;
}

// Works out the button states afresh for each event that gets this far. Buttons are enabled first
// and then disabled for a reason, so the last call for an id wins and the order of the blocks
// matters. Ids without a button are skipped.
void CGXPlayer::RefreshButtons()
{
    CGXButtonDB* db = buttonDB;
    if (!db)
        return;
    auto enable = [&](int id) {
        if (db->buttons[id])
            db->Enable(id);
    };
    auto disable = [&](int id) {
        if (db->buttons[id])
            db->Disable(id);
    };
    enable(BUTTON_VP);
    enable(BUTTON_MISSION);
    // Outside the trade centre window the trade province follows the map selection. While that
    // window is open it keeps the centre the window was opened for.
    if (currentState != STATE_COT)
        tradeProvince = CGameMapProvince::nSelected;
    enable(BUTTON_COLONIST);
    // The count is fractional and only whole colonists can be sent: 0.9 becomes 0 and disables the
    // button, 1.0 leaves it enabled.
    if (static_cast<int>(m_fColonists) < 1)
        disable(BUTTON_COLONIST);
    enable(BUTTON_MERCHANT);
    enable(BUTTON_DIPLOMAT);
    enable(BUTTON_ZOOM_IN);
    // Level 0 is the nearest view and level 2 the farthest, so the matching button is disabled at
    // each end.
    if (CGameMapBase::nZoomLevel == 0)
        disable(BUTTON_ZOOM_IN);
    enable(BUTTON_ZOOM_OUT);
    if (CGameMapBase::nZoomLevel == 2)
        disable(BUTTON_ZOOM_OUT);
    for (int id : {BUTTON_VIEW_FINANCIAL, BUTTON_VIEW_LAND, BUTTON_VIEW_NAVAL, BUTTON_SET_BUDGET, BUTTON_VIEW_COUNTRY})
        enable(id);
    // The button that leads to the window already shown is disabled.
    switch (currentState) {
    case STATE_TREASURY:
        disable(BUTTON_SET_BUDGET);
        break;
    case STATE_FINANCIAL:
        disable(BUTTON_VIEW_FINANCIAL);
        break;
    case STATE_LAND_MILITARY:
        disable(BUTTON_VIEW_LAND);
        break;
    case STATE_NAVAL_MILITARY:
        disable(BUTTON_VIEW_NAVAL);
        break;
    case STATE_COT:
    case STATE_MERCHANT:
        disable(BUTTON_MERCHANT);
        break;
    case STATE_DIPLOMACY:
        disable(BUTTON_DIPLOMAT);
        break;
    case STATE_COLONIST:
        disable(BUTTON_COLONIST);
        break;
    default:
        break;
    }
    const int mapModes[] = {BUTTON_MAPMODE_RESOURCE, BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_NORMAL};
    // This second switch must stay last: a peace offer disables buttons that the code above has
    // just enabled. Four windows lock only the map modes, and the default case unlocks them once
    // such a window is gone.
    switch (currentState) {
    case STATE_DIPLOMACY:
    case STATE_COT:
    case STATE_COLONIST:
    case STATE_MERCHANT:
        for (int id : mapModes)
            disable(id);
        break;
    case STATE_PEACE_OFFER:
        for (int id : mapModes)
            disable(id);
        for (int id : {BUTTON_COLONIST, BUTTON_MERCHANT, BUTTON_DIPLOMAT, BUTTON_VP, BUTTON_MISSION, BUTTON_SET_BUDGET,
                       BUTTON_VIEW_FINANCIAL, BUTTON_VIEW_LAND, BUTTON_VIEW_NAVAL, BUTTON_VIEW_COUNTRY})
            disable(id);
        break;
    default:
        for (int id : mapModes)
            enable(id);
        break;
    }
}

// ---- the automatic save ------------------------------------------------------

int CGXPlayer::AutosaveCountdownFor(int option)
{
    switch (option) {
    case 0:
        return -1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
        return 10;
    default:
        return 0;
    }
}

// AutoSave lowers the count right after reloading it. With option 1 a reload of 0 would end at -1,
// which means off, so 1 is used and becomes 0, a save each year. Option 2 reloads 3, which becomes
// 2, then 1, then 0, so it saves every third year.
int CGXPlayer::AutosaveReloadFor(int option) { return option == 1 ? 1 : AutosaveCountdownFor(option); }

// Copies autosave.gxg to oldautosave.gxg. The bytes are copied rather than the file renamed, so
// the last autosave stays in place until the new one is written. False means that nothing was
// kept, which is also the normal result when there is no autosave yet.
bool CGXPlayer::KeepPreviousAutosave()
{
    const std::string from = UserFilePath(SaveGamePath("autosave.gxg").c_str());
    if (from.empty())
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> in(Hollin::openRegularFile(from.c_str(), "rb"), &std::fclose);
    if (!in)
        return false;  // the first autosave of an installation: nothing to keep
    if (std::fseek(in.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(in.get());
    // A failed ftell gives -1. It has to be caught before the conversion to size_t, which would
    // make it a huge length, and the upper limit bounds the memory taken below.
    if (size < 0 || size > kMaxAutosaveSize || std::fseek(in.get(), 0, SEEK_SET) != 0) {
        gLog.error("Could not keep the previous autosave %s: its size cannot be read or is too large", from.c_str());
        return false;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    // An empty file skips the read and is copied as an empty file. A short read gives up before
    // the older copy is touched.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) {
        gLog.error("Could not keep the previous autosave: %s could not be read", from.c_str());
        return false;
    }
    std::string why;
    if (!SafeWriteUserFile(SaveGamePath("oldautosave.gxg").c_str(), bytes.data(), bytes.size(), &why)) {
        gLog.error("Could not keep the previous autosave as oldautosave.gxg: %s", why.c_str());
        return false;
    }
    return true;
}

void CGXPlayer::AutoSave()
{
    // Only the host saves, and never in a tutorial. On other machines the countdown stands still.
    if (!CGXGame::IsHost() || CGXGame::IsTutorial())
        return;
    if (autosaveCountdown == 0) {
        autosaveNotice = 1;
        // This must come before the save request, which names the same autosave.gxg. Its result is
        // ignored on purpose of the flow here: a failed copy does not hold up the new save.
        KeepPreviousAutosave();
        if (gpGame)
            gpGame->RequestSave(SaveGamePath("autosave.gxg").c_str());
        autosaveCountdown = AutosaveReloadFor(AutosaveOption());
    }
    // The test keeps -1 as the mark for "off" instead of counting further down.
    if (autosaveCountdown != -1)
        --autosaveCountdown;
}

// Lets a changed option take effect without waiting for a save. With 9 years left, a change to
// option 2 gives 3 at once. A longer interval waits for the next reload: with 2 left, option 4
// leaves the 2. Switching off gives -1 immediately, and from -1 the new value is taken whatever it
// is.
void CGXPlayer::CheckAutosaveOption()
{
    const int configured = AutosaveCountdownFor(AutosaveOption());
    if (configured < autosaveCountdown || autosaveCountdown == -1)
        autosaveCountdown = configured;
}

// ---- merchants and centres ---------------------------------------------------

void CGXPlayer::AutomaticMerchants()
{
    if (!merchantToggle || static_cast<int>(m_fMerchants) < 1)
        return;
    CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    // Each round scores all centres, picks the best and sends up to two merchants there. A round
    // either returns or lowers the merchant count by at least 1, which is what ends the loop.
    while (cots && cots->count > 0 && static_cast<int>(m_fMerchants) >= 1) {
        int bestScore = 0;
        CGXCOT* best = nullptr;
        for (int i = 0; i < cots->count && i < CGXCOTCalcProcess::kMax; ++i) {
            CGXCOT* centre = cots->cot[i];
            if (!centre)
                continue;
            const int province = centre->GetLocation();
            if (!IsPossibleMerchantDestination(province) || !IsDiscovered(province))
                continue;
            CProvince* p = CGXPlayer::ProvinceAt(province);
            // The draw is this machine's own: the merchants it decides to
            // send travel as ordinary requests.
            int score = UiRand() % 10;
            if (p && p->owner == this)
                score += 25;
            const CGXCOTMerchant* mine = centre->GetMerchant(GetCountryID());
            // A crowded centre costs points until this country has a level above 5 there; then its
            // total counts in favour. With a total of 18, a level of 3 gives -6 and a level of 6
            // gives +12. A draw of 4 in an own province with that level 3 and a value of 400
            // scores 4 + 25 - 6 + 10 = 33.
            if (!mine || mine->GetLevel() <= 5.0f || centre->totalLevel <= 6)
                score -= centre->totalLevel / 3;
            else
                score += centre->totalLevel - 6;
            score += static_cast<int>(centre->value / 40.0f);
            // At a total of 20 the centre is ruled out if there is a trade agreement with each
            // country present, since -1 can never beat the starting 0. One country without an
            // agreement keeps the score, and without a diplomacy object no agreement counts.
            if (centre->totalLevel == 20) {
                bool allAgree = true;
                for (int k = 0; k < CGXCOT::kCountries && allAgree; ++k)
                    if (centre->merchants[k] && (!m_pDiplomacy || !m_pDiplomacy->HasTradeAgreementWith(k)))
                        allAgree = false;
                if (allAgree)
                    score = -1;
            }
            // The comparison is strict: a score of 0 or less is never chosen, and of two equal
            // centres the earlier one stays.
            if (score > bestScore && CanWeSendMerchants(province)) {
                bestScore = score;
                best = centre;
            }
        }
        if (!best || !CanWeSendMerchants(best->GetLocation()))
            return;
        const int province = best->GetLocation();
        CProvince* p = CGXPlayer::ProvinceAt(province);
        // After two merchants the centres are scored again with new draws, so the next pair may go
        // elsewhere.
        for (int sent = 0; sent < 2 && static_cast<int>(m_fMerchants) >= 1; ++sent) {
            const float before = m_fMerchants;
            // A refused merchant (the first one's price left too little, the
            // road is full) stays at home: nothing is told and none is used
            // up, on this machine as on the others.
            if (!SendMerchant(province)) {
                // A refusal of the first merchant has to leave the method. The count has not
                // changed, so another round could choose the same centre over and over. After one
                // successful send the count is lower and a break is enough.
                if (sent == 0)
                    return;
                break;
            }
            gMessageHandler.ShowMessage(kMessageMerchantSent, GetCountryID(), "", p ? p->GetName() : "", province);
            // Each send uses up one merchant, also where the request leaves
            // the count to the host's answer.
            if (m_fMerchants > before - 1.0f)
                m_fMerchants = before - 1.0f;
        }
    }
}

void CGXPlayer::UpdateCotCaptions()
{
    CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    if (!cots)
        return;
    // The loop is bounded by the array size as well as by the stored count, and empty slots are
    // skipped.
    for (int i = 0; i < cots->count && i < CGXCOTCalcProcess::kMax; ++i) {
        CGXCOT* centre = cots->cot[i];
        CProvince* p = centre ? CGXPlayer::ProvinceAt(centre->GetLocation()) : nullptr;
        if (!p)
            continue;
        const CGXCOTMerchant* mine = centre->GetMerchant(GetCountryID());
        // A country without merchants in the centre shows level 0. Fractions are cut off, not
        // rounded.
        FormatCotCaption(p->caption, sizeof p->caption, static_cast<int>(centre->value),
                         mine ? static_cast<int>(mine->GetLevel()) : 0);
    }
}

void CGXPlayer::FormatCotCaption(char* out, size_t size, int value, int level)
{
    // The captions are remade several times a game day for every centre,
    // and through snprintf they were a third of the player's own work in a
    // day: the two numbers are written directly, to the same bytes.
    if (size == 0)
        return;
    char text[32];
    // An int takes at most 11 characters, as in -2147483648, so the conversions cannot fail and
    // their error codes need no test. The longest text has 11 + 2 + 11 + 1 = 25 characters and
    // fits the buffer.
    char* end = std::to_chars(text, text + 11, value).ptr;
    *end++ = ' ';
    *end++ = '(';
    end = std::to_chars(end, end + 11, level).ptr;
    *end++ = ')';
    // Value 350 and level 4 give "350 (4)". A short target cuts the text and still ends it with a
    // zero: a size of 6 leaves "350 (". The subtraction cannot wrap, because size 0 returned
    // above.
    const size_t length = std::min(static_cast<size_t>(end - text), size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// ---- game start and animations ---------------------------------------------------

void CGXPlayer::GameStarted()
{
    // The small flag is set up first because the war flag takes its starting frame from it.
    InitSmallFlag();
    if (warFlag) {
        warFlag->SetTotalFrames(25);
        warFlag->period = FlagPeriod();
        warFlag->SetLocalPalette(CPalette::FindPalette("flag_palette5.bmp"));
        // The remainder keeps the frame within the 25 frames set above: frame 30 becomes 5.
        // Without a small flag the animation starts at 0.
        warFlag->SetFrame(smallFlag ? smallFlag->currentFrame % 25 : 0);
    }
    SetShield();
    // InitEYR replaces the existing pages, so a report that is already set up is left alone.
    if (!IsInitialised()) {
        InitEYR();
        AddAnotherYear();
    }
    SetCapital();
    // A city whose owner's list misses it joins that list, and no other.
    if (CGameMapProvince::Province) {
        for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
            CProvince* p = CGXPlayer::ProvinceAt(id);
            if (!p || !p->owner || !p->city || p->owner->m_cities.Contains(p->city))
                continue;
            // The city is taken out of all the countries' lists before it is added to the owner's,
            // so it cannot end up in two.
            for (CGXCountry* c : CGXCountry::_pCountry)
                if (c)
                    c->m_cities.Remove(p->city);
            p->owner->m_cities.Append(p->city);
        }
    }
    // The view, colours and window are set up only if no window is open yet; otherwise the
    // player's present view is kept.
    if (currentState == STATE_NONE) {
        // Only a capital the country holds counts (a country without land
        // may still name one).
        CProvince* capital = m_nCapital > 0 ? CGXPlayer::ProvinceAt(m_nCapital) : nullptr;
        if (capital && capital->owner != this)
            capital = nullptr;
        if (capital && (capital->cityX != 0 || capital->cityY != 0)) {
            CGameMapBase::SetFocus(capital->cityX, capital->cityY);
        } else if (capital) {
            // A capital whose table row gives no city position: its middle.
            const CPoint middle = CGameMap::GetCenterPoint(m_nCapital);
            CGameMapBase::SetFocus(middle.x, middle.y);
        }
        // A country without a capital (one that holds no land yet) keeps
        // the view the game opened on: the world's corner is unexplored
        // everywhere.
        // The colours were first set while the countries were being built;
        // the started game colours the map for this country again.
        CGameMap::SetColorCoding(GetCountryID(), CGameMapBase::MapMode.mode);
        // The capital is selected before the switch below, so the province window starts with the
        // selection already made.
        if (gpMap && capital)
            gpMap->Select(m_nCapital);
        CGameMapView::InvalidateMap();
        SwitchState(STATE_PROVINCE);
    }
}

void CGXPlayer::AnimationTick(CGXEvent* event)
{
    // The casts give the list's entries one common type. Sprites that do not exist are null and
    // are skipped.
    for (CSprite* s : {warFlag, smallFlag, static_cast<CSprite*>(armyMark), static_cast<CSprite*>(portMark),
                       static_cast<CSprite*>(navyMark), static_cast<CSprite*>(stackHighlight)})
        if (s)
            s->Update(event);
    if (CInformationWindow* shown = GetWindow(currentState))
        shown->Update(event);
    const int ticks = AnimationTicks(event);
    for (int& counter : mecenatCounter) {
        counter -= ticks;
        // Stopping at 0 matters to ShowMecenat, which tests a bit of the counter to pick the
        // colour. A counter of 10 less 16 ticks would be -6, in which that bit is set, so the
        // number would show the blink colour while it should be at rest.
        if (counter < 0)
            counter = 0;
    }
}

// ---- the map input after the window -------------------------------------------------

int CGXPlayer::MapInput(CGXEvent* event)
{
    // Handles what the shown window left over. InputOf cannot be null for the right click, since
    // that type belongs to the input events.
    switch (static_cast<int>(event->GetType())) {
    case _CGXEVT_MOUSERBUP_:
        return RightClick(CPoint(InputOf(event)->x, InputOf(event)->y));
    case _CGXEVT_MOUSELBDOUBLECLICK_:
        return DoubleClick(event);
    case CShowDots::kEventShowNothing:
        if (CShowDots* d = GetShowDots())
            d->SetMode(CShowDots::kModeWar);
        return 0;
    case _CGXEVT_MOUSELBUP_:
        return LeftClick(event);
    default:
        return 0;
    }
}

// A double click on a port of one's own opens the fleet purchase, provided a fleet can be built
// there. On the side bar the click is swallowed with 3; in the other cases 0 leaves it free.
int CGXPlayer::DoubleClick(CGXEvent* event)
{
    const CGXInputEventData* in = InputOf(event);
    if (IsOverSideBar(CPoint(in->x, in->y)))
        return 3;
    if (!(CGameMapBase::MapMode.flags & kFlagConstructions))
        return 0;
    if (GetSelectionAt(in->x, in->y) != SELECTION_PORT)
        return 0;
    CProvince* p = CGXPlayer::ProvinceAt(provinceUnderMouse);
    if (!p || p->owner != this || CanBuildFleet(provinceUnderMouse, 0, 0, 0) != 1)
        return 0;
    // The port's province becomes the selected one before the purchase window starts.
    if (gpMap)
        gpMap->Select(provinceUnderMouse);
    SwitchState(STATE_PURCHASE_NAVY);
    return 3;
}

int CGXPlayer::DragBox()
{
    if (!selection)
        return 3;
    // With shift the box adds to the selection, without it the box replaces it. An empty box
    // without shift therefore clears the selection and ends on the empty window.
    if (!CInput::_isShift)
        selection->DeSelectAll();
    const CPoint mouse = CInput::MousePosition();
    // The corners are sorted so that the box may be drawn in any direction: from (300, 200) to
    // (100, 250) it covers x 100 to 300 and y 200 to 250, edges included.
    const int left = std::min(dragStartX, mouse.x), right = std::max(dragStartX, mouse.x);
    const int top = std::min(dragStartY, mouse.y), bottom = std::max(dragStartY, mouse.y);
    // Armies first, then fleets: a box over both takes the armies.
    for (int pass = 0; pass < 2; ++pass) {
        const bool naval = pass == 1;
        // The walk goes over a copy, so it does not depend on m_units staying unchanged while
        // units are being selected.
        std::vector<CGXUnit*> units;
        for (CGXUnit* u : m_units)
            units.push_back(u);
        for (CGXUnit* u : units) {
            if (!u || u->isNaval() != naval || u->IsSelected() || !u->sprite)
                continue;
            CPoint at;
            // The box is in screen coordinates while a sprite's position is in world coordinates,
            // so the position is converted before the comparison.
            CGameMapBase::WorldToScreen(u->sprite->GetPosition(), at);
            if (at.x < left || at.x > right || at.y < top || at.y > bottom)
                continue;
            // The first unit added to an empty selection fixes its kind, and later units must
            // match. With shift and fleets already selected, the army pass adds nothing and the
            // box takes further fleets only.
            if (selection->GetSize() == 0)
                selection->naval = naval ? 1 : 0;
            if ((selection->naval != 0) == naval)
                SelectUnit(u);
        }
    }
    dragFlag = 0;
    SwitchToCorrectUnitState();
    return 3;
}

// Special map modes are dealt with first, then the selection box, and last the thing under the
// mouse. The result is 3 for a click that was used up; several branches act and still return 0.
int CGXPlayer::LeftClick(CGXEvent* event)
{
    const CGXInputEventData* in = InputOf(event);
    const CPoint point(in->x, in->y);
    if (IsOverSideBar(point))
        return 3;
    int result = 0;
    // The mode is read once. The resources branch can change the map's mode through
    // SetColorCoding, and the tests further down mean the mode the click was made in.
    const int mode = CGameMapBase::MapMode.mode;
    if (mode == kModeResources) {
        int id = 0;
        if (gpMap) {
            CPoint world;
            CGameMapBase::ScreenToWorld(point, world);
            id = CGameMap::GetId(world);
        }
        CProvince* p = CGXPlayer::ProvinceAt(id);
        if (p && id >= 1 && id < CGameMapProvince::kSaved && p->terrain < 5 && IsDiscovered(id)) {
            if (gpMap)
                gpMap->Select(id);
            // A click on the symbol shows that single good, a click elsewhere in the province
            // stays with the resources view. In the first case the state test after this block
            // ends the click.
            if (HitsGoodsSymbol(id, point)) {
                CGameMap::SetColorCoding(GetCountryID(), kModeSingleGood);
                SwitchState(STATE_RESOURCE);
            } else {
                CGameMap::SetColorCoding(GetCountryID(), kModeResources);
                SwitchState(STATE_HPROVINCE);
            }
        }
        result = 3;
    }
    if (currentState == STATE_RESOURCE)
        return result;
    if (mode == kModeDiplomacy) {
        GetWhichProvince(point);
        CProvince* p = CGXPlayer::ProvinceAt(provinceUnderMouse);
        // In diplomacy mode a click only chooses the country to deal with. A province without an
        // owner, such as sea, changes nothing.
        if (p && p->owner) {
            PlayInterfaceSound(0);
            if (gpMap)
                gpMap->SelectProvince(point.x, point.y);
            targetCountry = p->owner;
        }
        return result;
    }
    if (mode == kModeTrade) {
        if (GetSelectionAt(point.x, point.y) == SELECTION_COT_SHIELD) {
            // The centre is stored before the action starts, which has no province passed to it.
            // Clicks that miss a shield have no effect in this mode.
            tradeProvince = cotUnderMouse;
            if (gpMap)
                gpMap->Select(cotUnderMouse);
            PerformConfirmedAction(kConfirmMerchant);
        }
        return result;
    }
    if (IsTrulyDragBoxing())
        return DragBox();

    int kind = GetSelectionAt(point.x, point.y);
    // A foreign unit cannot be selected here, so the click counts for the province it stands in.
    if (kind == SELECTION_FOREIGN_UNIT)
        kind = GetWhichProvince(point);
    switch (kind) {
    case SELECTION_OWN_UNIT:
    case SELECTION_OWN_STATUSBAR:
        return ClickOwnUnit(point);
    case SELECTION_OWN_TRADING_POST:
    case SELECTION_OWN_CITY:
    case SELECTION_OWN_PROVINCE:
    case SELECTION_NO_OWNER: {
        // A click on the province where an army is being bought must not switch the window, which
        // holds the unfinished order.
        if (currentState == STATE_PURCHASE_ARMY && provinceUnderMouse == CGameMapProvince::nSelected)
            break;
        PlayInterfaceSound(0);
        if (gpMap)
            gpMap->SelectProvince(point.x, point.y);
        // The diplomacy window stays open while the map selection moves on.
        if (currentState == STATE_DIPLOMACY)
            break;
        if (mode == kModeResources) {
            SwitchState(STATE_HPROVINCE);
        } else if (mode == kModeSingleGood) {
            SwitchState(STATE_RESOURCE);
        } else if (mode != kModeReligion) {
            CProvince* p = CGXPlayer::ProvinceAt(CGameMapProvince::nSelected);
            if (p && p->city && p->city->siegeCombat) {
                // SwitchState clears the selection only for windows that are not unit windows, and
                // the siege window is one. Units selected earlier would stay selected if they were
                // not dropped here.
                if (selection && selection->GetSize() > 0)
                    selection->DeSelectAll();
                SwitchState(STATE_SIEGE);
            } else if (p && p->controller == this) {
                SwitchState(STATE_PROVINCE);
            } else {
                SwitchState(STATE_HPROVINCE);
            }
        }
        break;
    }
    case SELECTION_FOREIGN_PROVINCE:
        PlayInterfaceSound(0);
        if (gpMap)
            gpMap->SelectProvince(point.x, point.y);
        if (currentState != STATE_DIPLOMACY && mode != kModeReligion)
            SwitchState(STATE_HPROVINCE);
        break;
    case SELECTION_PORT: {
        CProvince* p = CGXPlayer::ProvinceAt(provinceUnderMouse);
        CGXUnit* fleet = FirstFleetInPort(p);
        // Only an own fleet in an own port is picked up; in a foreign port or an empty one the
        // click does nothing.
        if (p && p->owner == this && fleet && fleet->GetCountry() == this && selection) {
            selection->DeSelectAll();
            SelectUnit(fleet);
            selection->naval = 1;
            SwitchToCorrectUnitState();
        }
        break;
    }
    case SELECTION_SEA: {
        PlayInterfaceSound(0);
        if (gpMap)
            gpMap->SelectProvince(point.x, point.y);
        CProvince* p = CGXPlayer::ProvinceAt(CGameMapProvince::nSelected);
        // Impassable land is selected like sea, but the present window stays.
        if (currentState != STATE_DIPLOMACY && !(p && p->terrain == 6))
            SwitchState(STATE_SEA);
        break;
    }
    case SELECTION_COT:
        tradeProvince = cotUnderMouse;
        if (currentState != STATE_DIPLOMACY)
            SwitchState(STATE_COT);
        break;
    case SELECTION_CAPITAL: {
        CProvince* p = CGXPlayer::ProvinceAt(provinceUnderMouse);
        if (p && p->owner) {
            // The switch comes first, so ShowCountry acts after the country window has started.
            SwitchState(STATE_COUNTRY);
            ShowCountry(p->owner);
        }
        dragFlag = 0;
        return 3;
    }
    case SELECTION_UNLOAD:
        if (selection && unitUnderMouse) {
            selection->DeSelectAll();
            // The unit under the mouse is aboard a fleet, so the selection passes to that fleet.
            // Without a carrier it stays empty.
            if (CGXUnit* carrier = unitUnderMouse->GetCarryingFleet())
                SelectUnit(carrier);
            SwitchToCorrectUnitState();
            // The button is looked up after the switch, because SwitchState removes all buttons
            // and adds them again. A pointer taken earlier could be stale.
            if (buttonDB && buttonDB->buttons[BUTTON_UNLOAD_ARMY])
                buttonDB->buttons[BUTTON_UNLOAD_ARMY]->OnDown();
        }
        dragFlag = 0;
        return 3;
    default:
        break;
    }
    return result;
}

// A plain click replaces the selection with the unit, a shift click adds the unit or, if it is
// already selected, takes it out.
int CGXPlayer::ClickOwnUnit(CPoint point)
{
    if (currentState == STATE_DIPLOMACY)
        return 0;
    CGXUnit* unit = unitUnderMouse;
    if (!unit || !selection)
        return 0;
    if (!CInput::_isShift) {
        // A click on the stack of the one selected unit selects the next
        // selectable unit of that stack.
        if (selection->GetSize() == 1) {
            CGXUnit* selected = *selection->Begin();
            if (selected && selected->GetProvince() == unit->GetProvince()) {
                ReenterProvince(selected);
                GetSelectionAt(point.x, point.y);
                if (CGXUnit* next = LastSelectableInStack(selected))
                    unit = next;
            }
        }
        selection->DeSelectAll();
        // A unit in combat is selected without a sound.
        if (!unit->IsInCombat())
            PlayInterfaceSound(unit->isNaval() ? 6 : 5);
    } else if (unit->IsSelected()) {
        DeselectUnit(unit);
        SwitchToCorrectUnitState();
        dragFlag = 0;
        return 3;
    }
    if (selection->GetSize() == 0)
        selection->naval = unit->isNaval() ? 1 : 0;
    // Fleets and armies are never mixed: a shift click on a unit of the other kind leaves the
    // selection as it is. An empty selection has just taken on the kind of the unit above.
    if ((selection->naval != 0) == unit->isNaval() || !CInput::_isShift) {
        SelectUnit(unit);
        SwitchToCorrectUnitState();
    }
    dragFlag = 0;
    return 3;
}

void CGXPlayer::ReenterProvince(CGXUnit* unit)
{
    CProvince* p = unit ? unit->GetProvince() : nullptr;
    if (!p)
        return;
    // Taken out and put back: the unit goes to the end of its stack,
    // keeping its stack kind and where it came from.
    const UnitStackType stack = unit->GetStack();
    // The stack kind and the earlier province are read before the removal, so that they can be
    // restored after AddUnit.
    const int previous = unit->GetPreviousProvince();
    p->RemoveUnit(unit);
    p->AddUnit(unit);
    unit->SetStack(stack);
    unit->SetPreviousProvince(previous);
}

CGXUnit* CGXPlayer::LastSelectableInStack(CGXUnit* unit)
{
    CProvince* p = unit ? unit->GetProvince() : nullptr;
    if (!p)
        return nullptr;
    CGXUnitList* list = p->units;
    // Ships in port are kept in the port's own list, while fleets at sea and armies are in the
    // province's list.
    if (unit->isNaval() && p->IsLand() && p->port)
        list = &p->port->ships;
    if (!list)
        return nullptr;
    CGXUnit* found = nullptr;
    // The walk runs to the end without a break, so the last match wins. With the total control
    // cheat foreign units qualify as well; if nothing does, the result is null.
    for (CGXUnit* u : *list)
        if (u && CanSelectUnit(u))
            found = u;
    return found;
}
