// The tutorial country: its script (a ';' table of 23 columns, one part a
// row) and the 50 commands a part may carry out or wait for.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "interface/ButtonDB.h"
#include "interface/MessageBoxes.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "sprites/GameMapBase.h"
#include "windows/HintOverlays.h"
#include "windows/Player.h"
#include "windows/TutorialWindow.h"
#include "world/COTCalc.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {

HX_FILE_LOGGER(gLog);

constexpr const char* kDefaultScript = "DB/tutorial.csv";
// The highest id ParseTutorial accepts in a province column. Its fault text spells out the same
// bound as 2019, so the two must change together.
constexpr int kLastProvince = 2019;
// These are CGXDrawType values as plain numbers. In pass 2 a waiting AddArrows part is turned into
// arrow objects, and in pass 4 those objects are drawn.
constexpr int kDrawArrows = 2, kDrawArrowPictures = 4;
constexpr int kProvinceWindow = 9;

// A command's value is also its index in _Tokens, because FindPart returns the index and
// ParseTutorial stores it as the part's token. Both lists must keep the same order and length: a
// name inserted in one of them alone would shift the meaning of the names after it.
enum Command : int32_t {
    kShowMessage = 0, kSetNatives, kDiscover, kCheckNumArmies, kCheckNumNavies, kColonization, kNativesCleared,
    kAlwaysSuccess, kAddArrows, kAddArrowsPos, kAddArrowsPid, kRemoveArrows, kCreateCot, kAddMerchants,
    kCheckMerchant, kCheckTradeLevel, kSetProvinceIW, kCheckMilAlliance, kDiscoverCapital, kCheckForCities,
    kCheckForArmies, kDeclareWar, kCheckIfAnyLoadedUnits, kEnableCavalry, kCheckNumTradingPosts, kDisableButtons,
    kEnableButtons, kIsButtonPress, kWaitForScroll, kEndTutorial, kBuildArmy, kStopTime, kStartTime, kArmySelected,
    kFleetSelected, kArmyIn, kFleetIn, kGameSpeed, kSelectArmy, kDisableSelections, kNoEnemyIn, kWeControl,
    kIsProvinceSelected, kLockScroll, kOfferRoyalMarriage, kCenterMap, kAddMessage, kRemoveMessage, kOfferAlliance,
    kIsIW,
};

// How a row's 19 entry columns are read.
enum class Entries { kTextKey, kProvinces, kCountries, kButtons, kPoints, kNone };

// Picks the branch with which ParseTutorial reads the row. A command left to the default gets no
// ids and no texts, just its two numbers; the token -1 of an unknown name ends up there too.
Entries EntriesOf(int token)
{
    switch (token) {
    case kShowMessage:
    case kAddMessage: return Entries::kTextKey;
    case kSetNatives:
    case kDiscover:
    case kColonization:
    case kNativesCleared:
    case kAlwaysSuccess:
    case kAddArrowsPid:
    case kCreateCot:
    case kAddMerchants:
    case kCheckMerchant:
    case kSetProvinceIW:
    case kCheckForCities:
    case kBuildArmy: return Entries::kProvinces;
    case kCheckMilAlliance:
    case kDiscoverCapital:
    case kDeclareWar:
    case kOfferRoyalMarriage:
    case kOfferAlliance: return Entries::kCountries;
    case kAddArrows:
    case kDisableButtons:
    case kEnableButtons:
    case kIsButtonPress: return Entries::kButtons;
    case kAddArrowsPos: return Entries::kPoints;
    default: return Entries::kNone;
    }
}

// A field's number; one that does not fit an int counts as 0 (no province,
// no point, no count) and is logged with the script's name and row, never
// wrapped into some other value.
int Number(const std::string& field, const char* path, int row)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look too large.
    errno = 0;
    const long long n = std::strtoll(field.c_str(), nullptr, 10);
    // Two kinds of overflow are caught: ERANGE for text beyond long long, and the comparison for
    // values such as 3000000000, which fit a long long but not an int. Text that does not start
    // with a number gives 0 without a log line.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        gLog.error("%s row %d: the number %s does not fit; read as 0", path, row, field.c_str());
        return 0;
    }
    return static_cast<int>(n);
}

// Collects fields until the parser reports the end of the row or of the table. An empty vector
// means that nothing was left to read, which ParseTutorial takes as the end of the script.
std::vector<std::string> ReadRow(CExcelParse& table)
{
    std::vector<std::string> fields;
    char field[1024];
    while (true) {
        const int more = table.parse_string(field, sizeof field);
        // An empty field at the end of the table counts as no row only when it is the first one.
        // After other fields it is kept as the last column.
        if (!more && fields.empty() && !*field)
            break;
        fields.emplace_back(field);
        if (!more || table.LastFieldEndedRow())
            break;
    }
    return fields;
}

// Every unit standing in the province, of any owner.
CGXUnitList* UnitsIn(int province)
{
    CProvince* p = CGXPlayer::ProvinceAt(province);
    return p ? p->units : nullptr;
}

// True as soon as no foreign unit is found, so an unknown province or one without a unit list also
// passes. Ownership is compared by country pointer; allies count as foreign here.
bool OnlyOwnUnitsIn(int province, const CGXCountry& country)
{
    if (CGXUnitList* units = UnitsIn(province))
        for (auto it = units->Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->GetCountry() != &country)
                return false;
    return true;
}

}  // namespace

// The position in this table gives a name its command, see the enum above. Upper and lower case do
// not matter, since FindPart compares with strcasecmp.
const char* const CGXTutorial::_Tokens[kCommands] = {
    "ShowMessage", "SetNatives", "Discover", "CheckNumArmies", "CheckNumNavies", "Colonization", "NativesCleared",
    "AlwaysSuccess", "AddArrows", "AddArrowsPos", "AddArrowsPid", "RemoveArrows", "CreateCot", "AddMerchants",
    "CheckMerchant", "CheckTradeLevel", "SetProvinceIW", "CheckMilAlliance", "DiscoverCapital", "CheckForCities",
    "CheckForArmies", "DeclareWar", "CheckIfAnyLoadedUnits", "EnableCavalry", "CheckNumTradingPosts",
    "DisableButtons", "EnableButtons", "IsButtonPress", "WaitForScroll", "EndTutorial", "BuildArmy", "StopTime",
    "StartTime", "ArmySelected", "FleetSelected", "ArmyIn", "FleetIn", "GameSpeed", "SelectArmy",
    "DisableSelections", "NoEnemyIn", "WeControl", "IsProvinceSelected", "LockScroll", "OfferRoyalMarriage",
    "CenterMap", "AddMessage", "RemoveMessage", "OfferAlliance", "IsIW",
};

// Works while the player part of the object still exists. The windows are deleted here because
// their own destructors may give back a hold on the clock through gpPlayer.
CGXTutorial::~CGXTutorial()
{
    // The box the script waits on is held against the game's close-all, so
    // nobody else deletes it when the game ends with it open.
    if (awaitedMessage && MessageBoxWindows().Contains(static_cast<CDrawable*>(awaitedMessage))) {
        // The box leaves the list before it is deleted, so the list does not keep a pointer to
        // freed memory. Contains compares the pointer without following it, which matters if the
        // player has already closed the box.
        RemoveMessageBoxWindow(awaitedMessage);
        delete awaitedMessage;
    }
    awaitedMessage = nullptr;
    DeleteWindows();
    DeleteArrows();
    if (tookTimeStop)
        ReleaseTimeStop();
}

// Returns the command's index, or -1 for a null or unknown name. A part with token -1 is still
// queued, and RunCommand never completes it, so the script halts there.
int CGXTutorial::FindPart(const char* name)
{
    for (int i = 0; i < kCommands; ++i)
        if (name && strcasecmp(name, _Tokens[i]) == 0)
            return i;
    return -1;
}

// An empty column gives -1 without a lookup; ParseTutorial takes negative ids as no button.
int CGXTutorial::FindButton(const char* name) { return name && *name ? LookupButtonName(name) : -1; }

// Turns each row into an SPart and queues it in script order for CheckPart. Column 0 is the
// command, 1 the all flag, 2 and 3 the numbers, and from 4 on the entries, read as EntriesOf says.
// The result is 0 whether or not the script could be opened.
int CGXTutorial::ParseTutorial(const char* file)
{
    const char* path = file && *file ? file : kDefaultScript;
    CExcelParse table(path);
    if (!table.IsOpen()) {
        // The game goes on without a script.
        gLog.error("Tutorial script not found: %s", path);
        return 0;
    }
    table.skip_rows(1);
    // What the script holds that the game cannot use is kept or dropped as
    // before, but told: the first lines of it, then how much more.
    constexpr int kToldAtMost = 10;
    int faults = 0;
    // Counts each fault but logs only the first ten; the rest appear as one total at the end. With
    // 14 faults, ten are listed and the last line speaks of 4 more. What Number logs by itself is
    // not counted.
    auto fault = [&](int row, const std::string& what) {
        if (++faults <= kToldAtMost)
            gLog.error("%s row %d: %s", path, row, what.c_str());
    };
    // Quotes a field for the log and cuts it to 40 characters, so that a long text in the wrong
    // column does not flood the line.
    auto entry = [](const std::string& text) { return "\"" + text.substr(0, 40) + "\""; };
    // Row 1 was skipped above as the heading, so counting from 2 makes the logged row match the
    // line seen in a spreadsheet.
    for (int row = 2;; ++row) {
        const std::vector<std::string> f = ReadRow(table);
        // A blank row ends the script, and rows after it are not read. A row of separators alone
        // has several empty fields; it does not end the script but becomes a part with an unknown
        // command.
        if (f.empty() || (f.size() == 1 && f[0].empty()))
            break;
        auto part = std::make_unique<SPart>();
        part->token = FindPart(f[0].c_str());
        if (part->token < 0)
            fault(row, "unknown command " + entry(f[0]) + "; the tutorial stops at this part");
        // Rows may be shorter than the table. A missing column reads as empty text, which the
        // branches below skip without a fault.
        auto column = [&f](size_t n) { return n < f.size() ? f[n] : std::string(); };
        auto number = [&](const std::string& field) { return Number(field, path, row); };
        part->all = number(column(1)) != 0 ? 1 : 0;
        part->number1 = number(column(2));
        part->number2 = number(column(3));
        constexpr size_t kFirstEntry = 4;
        switch (EntriesOf(part->token)) {
        case Entries::kTextKey: {
            const std::string key = column(kFirstEntry);
            // One key names two texts: with T1 in the first entry column, the title is looked up
            // as T1_NAME and the body as T1_DESC.
            part->texts = {key + "_NAME", key + "_DESC"};
            part->number1 = -1;
            break;
        }
        case Entries::kProvinces:
            for (size_t n = kFirstEntry; n < kFirstEntry + kEntryColumns; ++n) {
                const int id = number(column(n));
                if (id >= 1 && id <= kLastProvince)
                    part->ids.Append(id);
                else if (!column(n).empty())
                    fault(row, entry(column(n)) + " is no province id (1 to 2019); dropped");
            }
            break;
        case Entries::kCountries:
            for (size_t n = kFirstEntry; n < kFirstEntry + kEntryColumns; ++n) {
                if (const int id = CCountryDB::TagToID(column(n).c_str()); id != 0)
                    part->ids.Append(id);
                else if (!column(n).empty())
                    fault(row, "unknown country " + entry(column(n)) + "; dropped");
            }
            break;
        case Entries::kButtons:
            for (size_t n = kFirstEntry; n < kFirstEntry + kEntryColumns; ++n) {
                if (const int id = FindButton(column(n).c_str()); id >= 0)
                    part->ids.Append(id);
                else if (!column(n).empty())
                    fault(row, "unknown button " + entry(column(n)) + "; dropped");
            }
            break;
        case Entries::kPoints:
            // Entries are taken two at a time as x and y. With 19 columns that makes at most nine
            // points, and the last column is left over. The first pair with a zero in it ends the
            // list, so no point may lie at x 0 or y 0.
            for (size_t n = kFirstEntry; n + 1 < kFirstEntry + kEntryColumns; n += 2) {
                const int x = number(column(n)), y = number(column(n + 1));
                if (x == 0 || y == 0)
                    break;
                part->ids.Append(x);
                part->ids.Append(y);
            }
            break;
        case Entries::kNone: break;
        }
        parts.push_back(std::move(part));
    }
    if (faults > kToldAtMost)
        gLog.error("%s: %d more faults of the tutorial script not listed", path, faults - kToldAtMost);
    return 0;
}

void CGXTutorial::SetRemoved(int n)
{
    CGXPlayer::SetRemoved(n);
    // The first n - 1 parts were begun before the game was saved; the n-th
    // was current and begins again.
    for (int i = 1; i < n && !parts.empty(); ++i)
        parts.pop_front();
}

// With the all flag, every listed id must qualify; without it, one is enough. For three provinces
// of which two qualify, the part waits with the flag and completes without it. An empty list
// passes with the flag (0 equals 0) and fails without.
bool CGXTutorial::Counted(const SPart& part, int qualifying) const
{
    return part.all ? qualifying == part.ids.GetSize() : qualifying >= 1;
}

// Runs on each timer tick and carries the script forward by at most one part. A part whose command
// is not done stays in current and is tried again on the next tick, so RunCommand must stand being
// called repeatedly for the same part.
void CGXTutorial::CheckPart()
{
    if (gpGame && gpGame->m_bWaitingForTimer)
        return;
    if (!current) {
        if (parts.empty())
            return;
        // Counted when a part begins, not when it ends, which is the count SetRemoved expects: its
        // n-th part is the one still under way.
        ++tutorialPart;
        current = std::move(parts.front());
        parts.pop_front();
    }
    if (RunCommand(*current))
        current.reset();
}

// Returns true when the part is finished. Commands that act do so once and return true; commands
// that wait test the game state and return false until it fits. The lambdas read the id list in
// the ways the commands share.
bool CGXTutorial::RunCommand(SPart& part)
{
    const CGXCountryID self = GetCountryID();
    auto countIds = [&](auto qualifies) {
        int n = 0;
        for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next())
            if (qualifies(*it))
                ++n;
        return Counted(part, n);
    };
    // Reads the ids as first and second of a pair. The list 5, 9, 12 gives one call with 5 and 9;
    // the odd 12 at the end is dropped.
    auto forPairs = [&](auto act) {
        for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next()) {
            const int first = *it;
            it = it.Next();
            if (it.IsEnd())
                break;
            act(first, *it);
        }
    };
    auto forIds = [&](auto act) {
        for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next())
            act(*it);
    };
    auto countUnits = [&](bool naval) {
        int n = 0;
        for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->isNaval() == naval)
                ++n;
        return n;
    };
    // Counts selected units of one kind. A negative province means anywhere, which is how
    // ArmySelected and FleetSelected use it; ArmyIn and FleetIn pass a province id.
    auto selectedIn = [&](bool naval, int province) {
        int n = 0;
        if (selection)
            for (auto it = selection->Begin(); !it.IsEnd(); it = it.Next())
                if ((*it)->isNaval() == naval) {
                    const CProvince* p = (*it)->GetProvince();
                    if (province < 0 || (p && p->id == province))
                        ++n;
                }
        return n;
    };
    // The province must be both owned and controlled by this country, so one under enemy
    // occupation does not count. With citiesOnly a settlement that is neither a city nor a
    // colonial city fails as well.
    auto settled = [&](int id, bool citiesOnly) {
        const CProvince* p = ProvinceAt(id);
        if (!p || !p->city || p->owner != this || p->controller != this)
            return false;
        return !citiesOnly || p->city->isCity() || p->city->isColonialCity();
    };

    switch (part.token) {
    case kShowMessage: {
        // The command runs in two stages, told apart by messageShown. The first call opens the box
        // and pauses the game if needed; later calls merely look whether the box is still in the
        // list, and the call that finds it gone ends the pause.
        if (!part.messageShown) {
            gMessageHandler.ShowMessage(1, self, "", TextStrings.GetString(part.texts[0].c_str()),
                                        TextStrings.GetString(part.texts[1].c_str()));
            // The box just opened: the newest tutorial box of the list.
            awaitedMessage = nullptr;
            for (CDrawable* d : MessageBoxWindows())
                if (auto* box = dynamic_cast<CNiceMsgBoxBasePause*>(d); box && box->type == 1)
                    awaitedMessage = box;
            // The script waits for the player to close it: the game's own
            // close-all leaves it open.
            if (awaitedMessage)
                awaitedMessage->held = 1;
            // A pause event ends a pause that is on: a game the player has
            // paused stays paused under the box, and the player's pause
            // outlasts it.
            messagePaused = pauseHandler.IsPause() ? 0 : 1;
            if (messagePaused) {
                auto* pause = new CGXPauseEvent(_CGXEVT_PAUSE_, ALLID);
                pause->GetData()->player = SessionHooks::GetLocalPlayerSlot();
                PostLocalEvent(pause);
            }
            part.messageShown = 1;
            return false;
        }
        if (awaitedMessage && MessageBoxWindows().Contains(static_cast<CDrawable*>(awaitedMessage)))
            return false;
        awaitedMessage = nullptr;
        // Unpauses only if this part did the pausing. messagePaused is cleared afterwards, so the
        // next message decides afresh.
        if (messagePaused) {
            auto* unpause = new CGXPauseEvent(_CGXEVT_UNPAUSE_, ALLID);
            unpause->GetData()->player = SessionHooks::GetLocalPlayerSlot();
            PostLocalEvent(unpause);
        }
        messagePaused = 0;
        return true;
    }
    case kSetNatives:
        forIds([&](int id) {
            if (CProvince* p = ProvinceAt(id))
                p->maxNatives = part.number1;
        });
        return true;
    case kDiscover:
        return countIds([&](int id) {
            const CProvince* p = ProvinceAt(id);
            // The country id is used as an index into discoveredBy, so it is checked against the
            // array's bounds first.
            return p && self >= 0 && self < CProvince::kCountries && p->discoveredBy[self];
        });
    case kCheckNumArmies: return countUnits(false) >= part.number1;
    case kCheckNumNavies: return countUnits(true) >= part.number1;
    case kColonization: return countIds([&](int id) { return settled(id, false); });
    case kNativesCleared:
        return countIds([&](int id) {
            const CProvince* p = ProvinceAt(id);
            return p && p->natives == 0 && OnlyOwnUnitsIn(id, *this);
        });
    case kAlwaysSuccess: alwaysSucceed = 1; return true;
    case kAddArrows:
    case kAddArrowsPos:
    case kAddArrowsPid:
        return false;  // placed by the draw pass
    case kRemoveArrows: DeleteArrows(); return true;
    case kCreateCot:
        if (CGXCOTCalcProcess* cot = CGXGame::_pCOTCalcProcess)
            forIds([&](int id) { cot->AddNewCenter(id); });
        return true;
    case kAddMerchants:
        forIds([&](int id) {
            // Merchants are added anew for each listed province, so every send has its own to draw
            // on. With two provinces and number1 of 3, that makes 3 added and 3 sent, twice.
            AddMerchantsGlobal(part.number1);
            auto* send = new CGXMerchantEvent(_CGXEVT_SEND_MERCHANT_, INVESTMENT_SERVER);
            CGXMerchantEventData* d = send->GetData();
            d->province = id;
            d->country = self;
            d->count = static_cast<uint8_t>(part.number1);
            ProcessGlobalEvent(send);
        });
        return true;
    // The answer comes by event instead: handleExecMerchantSuccess clears current when a merchant
    // succeeds in a listed province.
    case kCheckMerchant: return false;  // completed by the merchant's success
    // Takes its level from number2, while the other threshold commands here use number1.
    case kCheckTradeLevel: return GetTradeTech().level >= part.number2;
    case kSetProvinceIW:
        if (!part.ids.IsEmpty()) {
            // Only the first id counts. The province is selected before the state changes, so that
            // it is already set when the new state is entered.
            CGameMapProvince::nSelected = *part.ids.Begin();
            SwitchState(kProvinceWindow);
        }
        return true;
    case kCheckMilAlliance: return countIds([&](int id) { return IsAllied(id); });
    case kDiscoverCapital:
        forPairs([](int first, int second) {
            if (const CGXCountry* c = CGXCountry::AtSlot(second); c && c->m_nCapital > 0)
                CGameMap::Reveal(first, c->m_nCapital);
        });
        return true;
    case kCheckForCities: {
        int n = 0;
        forIds([&](int id) {
            if (!settled(id, true))
                return;
            // Remembers the first province in list order that qualifies. CheckForArmies looks for
            // troops in that province, so its part must come after a CheckForCities part in the
            // script.
            if (n++ == 0)
                cityProvince = id;
        });
        return Counted(part, n);
    }
    case kCheckForArmies: {
        // Sums the sizes of the land units in the remembered province and compares men, not the
        // number of units, with number1.
        int men = 0;
        if (CGXUnitList* units = UnitsIn(cityProvince))
            for (auto it = units->Begin(); !it.IsEnd(); it = it.Next())
                if (!(*it)->isNaval())
                    men += (*it)->GetUnitSize();
        return men >= part.number1;
    }
    case kDeclareWar:
        forPairs([](int first, int second) {
            if (CGXCountry* c = CGXCountry::AtSlot(first))
                c->DeclareWar(second);
        });
        return true;
    case kCheckIfAnyLoadedUnits:
        for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
            if (const CGXNavalUnit* fleet = (*it)->GetFleet())
                if (fleet->GetUnitsOnBoardList() && !fleet->GetUnitsOnBoardList()->IsEmpty())
                    return true;
        return false;
    case kEnableCavalry: cavalryAllowed = 1; return true;
    case kCheckNumTradingPosts: return m_tradingPosts.GetSize() >= part.number1;
    case kDisableButtons:
        forIds([&](int id) {
            if (CGXInterfaceBaseBtn* b = buttonDB ? buttonDB->GetButton(id) : nullptr) {
                // Toggle buttons too: a disabled button never stays down.
                if (b->isDown())
                    b->Up();
                b->SetDisableFrame();
                b->disabled = 1;
            }
            // The id goes into the lock list even when no such button exists at the moment. It is
            // entered once at most, so EnableButtons has a single entry to take out.
            if (!tutorialLockedButtons.Contains(id))
                tutorialLockedButtons.Append(id);
        });
        return true;
    case kEnableButtons:
        forIds([&](int id) {
            tutorialLockedButtons.Remove(id);
            if (CGXInterfaceBaseBtn* b = buttonDB ? buttonDB->GetButton(id) : nullptr)
                b->Enable();
        });
        return true;
    case kIsButtonPress: return part.ids.Contains(lastPressedButton);
    case kWaitForScroll:
        if (scrollCount < part.number1)
            return false;
        // Starts the count again, so a later WaitForScroll waits for new scrolling and not for
        // what was already done.
        scrollCount = 0;
        return true;
    case kEndTutorial:
        if (gpGame) {
            gpGame->m_nWinner = self;
            gpGame->m_bGameOver = 1;
        }
        return true;
    case kBuildArmy:
        forIds([&](int id) { CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), id, part.number1, 0, 0); });
        return true;
    case kStopTime:
        // The flag keeps the tutorial to one hold on the clock. Two StopTime parts in a row take
        // one hold, and one StartTime gives it back; if none follows, the destructor does so.
        if (!tookTimeStop) {
            HoldTimeStop();
            tookTimeStop = 1;
        }
        return true;
    case kStartTime:
        if (tookTimeStop) {
            ReleaseTimeStop();
            tookTimeStop = 0;
        }
        return true;
    case kArmySelected: return selectedIn(false, -1) >= part.number1;
    case kFleetSelected: return selectedIn(true, -1) >= part.number1;
    case kArmyIn: return selectedIn(false, part.number1) >= 1;
    case kFleetIn: return selectedIn(true, part.number1) >= 1;
    case kSelectArmy: {
        // The old selection is cleared before the search, and again on each tick while the command
        // waits for an own land unit to stand in the province.
        if (selection && !selection->IsEmpty())
            selection->DeSelectAll();
        if (CGXUnitList* units = UnitsIn(part.number1))
            for (auto it = units->Begin(); !it.IsEnd(); it = it.Next())
                if ((*it)->GetCountry() == this && !(*it)->isNaval()) {
                    SelectUnit(*it);
                    return true;
                }
        return false;
    }
    case kNoEnemyIn: return OnlyOwnUnitsIn(part.number1, *this);
    case kWeControl: {
        const CProvince* p = ProvinceAt(part.number1);
        return p && p->controller == this;
    }
    case kIsProvinceSelected: return CGameMapProvince::nSelected == part.number1;
    case kLockScroll: return true;
    case kOfferRoyalMarriage:
    case kOfferAlliance:
        forPairs([&part](int first, int second) {
            // Both offers use the same call; the kind is 1 for the royal marriage and 4 for the
            // alliance.
            if (CGXCountry* c = CGXCountry::AtSlot(first))
                c->OfferAlliance(part.token == kOfferRoyalMarriage ? 1 : 4, second);
        });
        return true;
    case kCenterMap: {
        const CPoint at = CGameMap::GetCenterPoint(part.number1);
        CGameMapBase::SetFocus(at.x, at.y);
        return true;
    }
    case kAddMessage: {
        // The window is kept in the windows list, which owns it until RemoveMessage or the
        // destructor deletes it. The script goes on at once, unlike with ShowMessage.
        auto* w = new CTutorialWindow(TextStrings.GetString(part.texts[0].c_str()),
                                      TextStrings.GetString(part.texts[1].c_str()));
        w->Init();
        w->held = 1;  // closed by RemoveMessage, not by close-all
        windows.push_back(w);
        return true;
    }
    case kRemoveMessage: DeleteWindows(); return true;
    case kIsIW: return currentState == part.number1;
    default:
        // GameSpeed, DisableSelections and unknown names never complete.
        return false;
    }
}

// Called from Draw, since RunCommand leaves the arrow commands waiting. The kind of entry decides
// the arrow: province ids, screen points in pairs, or button ids.
void CGXTutorial::PlaceArrows(SPart& part)
{
    if (part.ids.IsEmpty())
        return;
    std::vector<int> ids;
    for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next())
        ids.push_back(*it);
    if (part.token == kAddArrowsPid) {
        for (int id : ids) {
            CDate lifetime;
            // 300 times 12 months gives such an arrow 300 years, so in practice it stays until
            // RemoveArrows deletes it.
            lifetime.AddMonths(300 * 12);
            arrows.push_back(new CPlayerInfoArrow(id, 0, lifetime));
        }
    } else if (part.token == kAddArrowsPos) {
        for (size_t i = 0; i + 1 < ids.size(); i += 2)
            arrows.push_back(new CPlayerInfoArrow(CPoint(ids[i], ids[i + 1]), nullptr));
    } else {
        for (int id : ids)
            arrows.push_back(new CPlayerInfoArrow(id, nullptr));
    }
    // Completes the part, so CheckPart takes the next one on its coming tick. This destroys the
    // object that part refers to; nothing may use it after this line.
    current.reset();
}

void CGXTutorial::DeleteArrows()
{
    for (CPlayerInfoArrow* a : arrows)
        delete a;
    arrows.clear();
}

void CGXTutorial::DeleteWindows()
{
    for (CTutorialWindow* w : windows)
        delete w;
    windows.clear();
}

int CGXTutorial::GetColonialChance(int province)
{
    // AlwaysSuccess sets the flag and nothing in the script takes it back, so from then on each
    // colonization attempt is given 100.
    return alwaysSucceed ? 100 : CGXPlayer::GetColonialChance(province);
}

int CGXTutorial::handleExecMerchantSuccess(CGXMerchantEvent* e)
{
    // Finishes a waiting CheckMerchant part when the event's province is in its list. The event is
    // passed on to the base class in either case, so the normal handling is not lost.
    if (current && current->token == kCheckMerchant && e) {
        const int centre = e->GetData()->province;
        int n = 0;
        for (auto it = current->ids.Begin(); !it.IsEnd(); it = it.Next())
            if (*it == centre)
                ++n;
        if (Counted(*current, n))
            current.reset();
    }
    return CGXPlayer::handleExecMerchantSuccess(e);
}

int CGXTutorial::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_TIMER_TICK_LOOP_) {
        // The script step comes before the arrows are updated, so a RemoveArrows part has already
        // emptied the list and no deleted arrow is touched.
        CheckPart();
        for (CPlayerInfoArrow* a : arrows)
            a->Update(event);
    }
    return CGXPlayer::Update(event);
}

int CGXTutorial::Draw(CGXDrawType type)
{
    // The base class draws first, so the arrow pictures of this pass lie on top of what it has
    // drawn.
    const int r = CGXPlayer::Draw(type);
    const int pass = static_cast<int>(type);
    if (pass == kDrawArrows && current &&
        (current->token == kAddArrows || current->token == kAddArrowsPos || current->token == kAddArrowsPid))
        PlaceArrows(*current);
    if (pass == kDrawArrowPictures)
        for (CPlayerInfoArrow* a : arrows)
            a->Draw(type);
    return r;
}
