// A country's missions: the offers the host makes, one of each kind; the
// three slots of the missions under way and how they end; and the objective
// of the mission game, read from the scenario's "mission" block, with the
// deeds that advance it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "Elements/Logging.h"
#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "world/BaseVp.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Mission.h"
#include "world/Province.h"
#include "world/TradingPost.h"

// Keeps two separate things: the missions offered to a country, and the single objective of the
// mission game. A request goes to the host, whose drawn values are broadcast and built into an
// offer in m_pMissions; activation moves the id into m_aActiveMissions, and completion or failure
// frees the slot and asks for the next offer. m_nActiveMissions has to match the slots in use. The
// objective is read by ParseMission and advanced in m_fMissionPercentage, mostly through
// CheckMissions, with m_missionAreas as its list of targets.
HX_FILE_LOGGER(s_missionLog);

namespace {

constexpr int kGameTypeMissions = 3;
constexpr uint32_t kObjectiveKinds = 9;  // 0..8; any other value: no objective
// handleMissionActivated compares m_nActiveMissions with this before it changes a mission's date.
constexpr int kActiveSlots = 3;
// The offer event has no name of its own in the event table.
constexpr uint32_t kNewMissionEvent = 204;

// The objective kinds that have a progress rule of their own.
enum : int {
    // The values are the scenario's mission type less one, as ParseMission stores it, so
    // reordering them would change what a scenario asks for.
    kConquerArea = 0,
    kHoldArea = 1,
    kColonizeArea = 2,
    kDefeatAlliance = 3,
    kMonopoly = 4,
    kColonialEmpire = 5,
    kTradeEmpire = 6,
    kCatholicConversion = 7,
    kControlArea = 8,
};

// A colony still counts as new while it has fewer people than this.
constexpr float kNewColonyPopulation = 1000.0f;

bool IsMissionKind(int kind) { return kind >= 0 && kind < CGXMission::kTypes; }

// Gives null for NOID, for an id without an object and for an object that is no mission, so one
// test covers all three.
CGXMission* MissionAt(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

const CProvince* ProvinceAt(int id)
{
    // The map array is tested first, so a lookup before the provinces are loaded gives null.
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

// An entry listed twice is counted twice, just as it is in the list's GetSize(), so the shares
// worked out below stay within the whole.
template <class Pred>
int CountListed(const CList<int>& list, Pred pred)
{
    int k = 0;
    for (int id : list)
        if (pred(id))
            ++k;
    return k;
}

}  // namespace

// ------------------------------------------------------------- the offers

void CGXCountry::RequestNewMission(int kind)
{
    auto* e = new CGXMissionTypeEvent(_CGXEVT_REQUEST_NEW_MISSION_, GetID());
    e->GetData()->kind = kind;
    PostToHostEvent(e);
}

int CGXCountry::handleRequestNewMissiom(CGXMissionTypeEvent* e)
{
    if (!CGXGame::IsHost())
        return 0;
    const int kind = e->GetData()->kind;
    if (!IsMissionKind(kind)) {
        s_missionLog.error("country %d: mission of unknown kind %d not offered", static_cast<int>(GetCountryID()), kind);
        return 3;
    }
    // The candidate only carries the host's draw; every machine builds the
    // offer from the broadcast values, under the candidate's id.
    std::unique_ptr<CGXMission> candidate(CGXMission::CreateMission(this, kind));
    // When no valid mission of the kind can be drawn, no offer goes out and the present one stays.
    if (!candidate || !candidate->valid)
        return 3;
    auto* offer = new CGXDynMissionEvent(kNewMissionEvent, GetID());
    CGXDynMissionEventData* d = offer->GetData();
    // The numbered arguments go by position into CreateMission in handleNewMission: arg1 is the
    // points won, arg2 the points lost, arg3 and arg4 the X and Y values. Both ends must change
    // together.
    d->mission = candidate->GetID();
    d->arg3 = candidate->GetX();
    d->arg4 = candidate->GetY();
    d->arg2 = candidate->pointsLost;
    d->arg1 = candidate->pointsWon;
    d->kind = candidate->type;
    d->date = candidate->date;
    // The candidate has to go before the offer is posted: handleNewMission drops an offer whose id
    // already belongs to an object. Its values are copied by now.
    candidate.reset();
    PostGlobalEvent(offer);
    return 3;
}

int CGXCountry::handleNewMission(CGXDynMissionEvent* e)
{
    const CGXDynMissionEventData* d = e->GetData();
    const DynamicID id(d->mission);
    // An id in use is refused, so the same offer arriving twice cannot build a second mission
    // under it.
    if (!IsMissionKind(d->kind) || id == NOID || CGXDynamicObject::GetObjectFromID(id)) {
        s_missionLog.error("country %d: mission offer of kind %d under id %u/%u dropped", static_cast<int>(GetCountryID()),
                           static_cast<int>(d->kind), static_cast<unsigned>(id.type), static_cast<unsigned>(id.number));
        return 3;
    }
    CGXMission* m = CGXMission::CreateMission(this, id, d->kind, d->date, d->arg1, d->arg2, d->arg3, d->arg4);
    m->ConstructStrings();
    // The new offer replaces the one of its kind. Nothing else refers to the
    // replaced mission unless it is under way.
    for (auto it = m_pMissions->Begin(); !it.IsEnd();) {
        // The next position is taken first because Remove(it) may take away the entry the iterator
        // stands on.
        const auto next = it.Next();
        CGXMission* old = MissionAt(*it);
        if (old && old->type == d->kind) {
            // The id is copied before the removal, as the search through the active slots still
            // needs it.
            const CGXID oldId = *it;
            m_pMissions->Remove(it);
            if (std::find(std::begin(m_aActiveMissions), std::end(m_aActiveMissions), oldId) ==
                std::end(m_aActiveMissions))
                delete old;
        }
        it = next;
    }
    // Appended only after the loop, which would otherwise find the new mission as one of its own
    // kind and delete it.
    m_pMissions->Append(id);
    return 3;
}

bool CGXCountry::DoWeHaveAMission(int kind) const
{
    // Missions under way and open offers both count, because activation takes the id out of
    // m_pMissions.
    for (const CGXID& id : m_aActiveMissions)
        if (const CGXMission* m = MissionAt(id); m && m->type == kind)
            return true;
    for (const CGXID& id : *m_pMissions)
        if (const CGXMission* m = MissionAt(id); m && m->type == kind)
            return true;
    return false;
}

// ------------------------------------------------------- under way and ended

void CGXCountry::ActivateMission(const CGXID& id)
{
    if (!MissionAt(id))
        return;
    auto* e = new CGXMissionEvent(_CGXEVT_MISSION_ACTIVATED_, GetID());
    e->GetData()->mission = id;
    e->GetData()->country = GetID();
    ProcessGlobalEvent(e);
}

int CGXCountry::handleMissionActivated(CGXMissionEvent* e)
{
    const CGXID id = e->GetData()->mission;
    CGXMission* m = MissionAt(id);
    // Only an offer of ours is taken up, and only into a free slot: the
    // deadline is today plus the span the offer holds, so a mission that
    // already has its deadline must never be counted forward again.
    if (!m || !m_pMissions->Contains(id) || m_nActiveMissions >= kActiveSlots)
        return 3;
    // Until now date holds a span, from here on a calendar date: a span of two years becomes the
    // day two years from today.
    m->date = Today() + m->date;
    // This also takes the id off the offers, so a repeated event for the same mission stops at the
    // Contains test above.
    AddActiveMission(id);
    return 3;
}

void CGXCountry::AddActiveMission(const CGXID& id)
{
    // The first free slot is used. With none free nothing changes, and the mission stays among the
    // offers.
    for (CGXID& slot : m_aActiveMissions)
        if (slot == NOID) {
            slot = id;
            ++m_nActiveMissions;
            m_pMissions->Remove(id);
            return;
        }
}

void CGXCountry::ArchiveMission(const CGXID& id)
{
    // Free slots hold NOID, so without this test an empty id would match one and lower the count
    // with no mission ended.
    if (id == NOID)
        return;
    for (CGXID& slot : m_aActiveMissions)
        if (slot == id) {
            slot = NOID;
            --m_nActiveMissions;
            return;
        }
}

namespace {

// Completion books the reward, failure the penalty; either way the slot is
// freed, the host offers the next mission of the kind and the mission goes.
int EndMission(CGXCountry& c, CGXMissionEvent* e, bool completed)
{
    const CGXID id = e->GetData()->mission;
    CGXMission* m = MissionAt(id);
    // An id that no longer leads to a mission books no points and frees no slot.
    if (!m)
        return 3;
    // Kept aside so that the request for the next mission does not depend on the object deleted
    // below.
    const int kind = m->type;
    // With 30 points to win and 20 to lose, completion adds 30 and failure adds -20.
    c.m_baseVP.Add(BVP_MISS, static_cast<float>(completed ? m->pointsWon : -m->pointsLost));
    c.ArchiveMission(id);
    // Only the host asks; otherwise each machine handling the event would send its own request for
    // the same kind.
    if (CGXGame::IsHost())
        c.RequestNewMission(kind);
    delete m;
    return 3;
}

}  // namespace

int CGXCountry::handleMissionCompleted(CGXMissionEvent* e) { return EndMission(*this, e, true); }

int CGXCountry::handleMissionFailed(CGXMissionEvent* e) { return EndMission(*this, e, false); }

// ------------------------------------------------- the mission game's objective

void CGXCountry::CheckMissions(int kind)
{
    if (!m_bMajor || CGXGame::_nGameType != kGameTypeMissions)
        return;
    // The cast turns a negative type into a very large number, so this one comparison rejects both
    // ends: -1 becomes 4294967295.
    if (static_cast<uint32_t>(m_nMissionType) >= kObjectiveKinds)
        return;
    // A caller names the kind its deed belongs to, or passes -1 to check whichever objective the
    // country has.
    if (kind != -1 && kind != m_nMissionType)
        return;
    switch (m_nMissionType) {
    case kConquerArea: ConquerArea(); break;
    case kHoldArea: HoldArea(); break;
    case kColonizeArea: ColonizeArea(); break;
    case kMonopoly: EstablishMonopoly(); break;
    case kColonialEmpire: EstablishColonialEmpire(); break;
    case kTradeEmpire: EstablishTradeEmpire(); break;
    // Each check that gets here adds a fixed 20, so five of them reach 100.
    case kCatholicConversion: m_fMissionPercentage += 20.0f; break;
    case kControlArea: ControllArea(); break;
    default: break;  // an alliance is defeated by the peace, with its members
    }
}

// The return value tells how to read targets: country slots for kDefeatAlliance, province ids for
// the area kinds. Without an objective the list is empty and the result -1.
int CGXCountry::GetMissionObjective(std::vector<int>& targets) const
{
    targets.clear();
    if (static_cast<uint32_t>(m_nMissionType) >= kObjectiveKinds)
        return -1;
    for (auto it = m_missionAreas.Begin(); !it.IsEnd(); it = it.Next())
        targets.push_back(*it);
    return m_nMissionType;
}

void CGXCountry::ConquerArea()
{
    const int n = m_missionAreas.GetSize();
    if (n == 0)
        return;
    const int k = CountListed(m_missionAreas, [this](int id) {
        const CProvince* p = ProvinceAt(id);
        return p && p->owner == this && p->controller == this;
    });
    // Progress adds up over the checks. The whole area held gives 20.1 / 12 = 1.675 a check, so 60
    // checks make 100.5; half the area needs twice as many.
    m_fMissionPercentage += static_cast<float>(k) * 20.1f / static_cast<float>(n * 12);
}

void CGXCountry::HoldArea()
{
    const int n = m_missionAreas.GetSize();
    if (n == 0)
        return;
    // Control alone is enough here, where ConquerArea asks for ownership too.
    const int k = CountListed(m_missionAreas, [this](int id) {
        const CProvince* p = ProvinceAt(id);
        return p && p->controller == this;
    });
    // The whole area gives about 0.84 a check, so it takes 119 checks to pass 100.
    m_fMissionPercentage += static_cast<float>(k) * 10.1f / static_cast<float>(n * 12);
}

void CGXCountry::ColonizeArea()
{
    const int n = m_missionAreas.GetSize();
    if (n == 0)
        return;
    const int k = CountListed(m_missionAreas, [this](int id) {
        const CProvince* p = ProvinceAt(id);
        // Only the province in m_nMissionProvince can score, so it must be set before the check.
        // Counting all owned ones would pay for earlier colonies again.
        return id == m_nMissionProvince && p && p->owner == this;
    });
    // With four target provinces each adds 25.25, and all four make 101; the spare point keeps
    // rounding from leaving the sum just short of 100.
    m_fMissionPercentage += static_cast<float>(k) * 101.0f / static_cast<float>(n);
}

void CGXCountry::DefeatAlliance(const CGXCountryList* defeated)
{
    const int n = m_missionAreas.GetSize();
    if (n == 0 || !defeated)
        return;
    // Here m_missionAreas holds country slots, not provinces. Two of three listed members defeated
    // add about 67.3.
    const int k = CountListed(m_missionAreas, [defeated](int slot) { return defeated->Contains(slot); });
    m_fMissionPercentage += static_cast<float>(k) * 101.0f / static_cast<float>(n);
}

void CGXCountry::EstablishMonopoly()
{
    const CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    if (!cots)
        return;
    int monopolies = 0;
    // A level of exactly 5 is not yet a monopoly, and a centre where the country has no merchant
    // is passed over.
    for (const CGXCOT* cot : cots->cot)
        if (cot)
            if (const CGXCOTMerchant* mine = cot->GetMerchant(GetCountryID()); mine && mine->GetLevel() > 5.0f)
                ++monopolies;
    // Set rather than added, so a lost monopoly lowers the progress again. Seven give 70, and ten
    // are needed for 100.
    m_fMissionPercentage = 10.0f * static_cast<float>(monopolies);
}

void CGXCountry::EstablishColonialEmpire()
{
    const CProvince* p = ProvinceAt(m_nMissionProvince);
    // At 1000 people or more the colony no longer counts. Each check that passes adds 10, so ten
    // make 100.
    if (p && p->owner == this && p->city && p->city->GetPopulation() < kNewColonyPopulation)
        m_fMissionPercentage += 10.0f;
}

void CGXCountry::EstablishTradeEmpire()
{
    const CProvince* p = ProvinceAt(m_nMissionProvince);
    // The level must be above 5, not equal to it; twenty checks that pass make 100.
    if (p && p->tradingPost && p->tradingPost->GetLevel() > 5.0f)
        m_fMissionPercentage += 5.0f;
}

void CGXCountry::ControllArea()
{
    const int n = m_missionAreas.GetSize();
    if (n == 0)
        return;
    const int k = CountListed(m_missionAreas, [this](int id) {
        const CProvince* p = ProvinceAt(id);
        // A province with no controller counts in the country's favour, so only one controlled by
        // somebody else holds the share down.
        return p && (p->controller == this || !p->controller);
    });
    // The present share replaces the old value: 8 of 10 provinces give 80, and losing one brings
    // it back to 70.
    m_fMissionPercentage = 100.0f * static_cast<float>(k) / static_cast<float>(n);
}

const char* CGXCountry::GetMissionAreaName() const
{
    const char* text = TextStrings.GetString(m_szMissionAreaName);
    // The scenario's name is first tried as a text key. If no text is found, or it begins with
    // UNK, the stored name itself is shown, so a scenario may also give plain words.
    return !text || std::strncmp(text, "UNK", 3) == 0 ? m_szMissionAreaName : text;
}

// ------------------------------------------------ the scenario's "mission" block

namespace {

void CopyName(char* to, size_t size, const CToken& value, CGXParser& parser, const char* error)
{
    if (value.type != TOK_STRING)
        parser.ParseError(error);
    std::strncpy(to, value.text, size - 1);
    // strncpy writes no end mark when the text fills the space, so the last byte is set here; a
    // longer name is cut to size - 1 characters.
    to[size - 1] = '\0';
}

}  // namespace

int CGXCountry::ParseMission(CGXParser& parser)
{
    // CheckMissions passes over a country that is not major, so having a mission block makes it
    // one.
    m_bMajor = 1;
    // Cleared before the block is read, so that a percentage given in it can still replace the
    // zero.
    m_fMissionPercentage = 0.0f;
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == 0)
            return 0;
        if (r == -1)
            parser.ParseError("Country : the file ends inside the mission block");
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_MISSIONTYPE:
            // The scenario counts from 1: a 1 is stored as 0, kConquerArea, and a 0 as -1, which
            // means no objective. A value that is not a number leaves the type as it was.
            if (v.type == TOK_NUMBER)
                m_nMissionType = ScriptTextToInt(v.text) - 1;
            break;
        case TOK_MISSIONAREA: {
            CList<int> ids;
            if (v.type != TOK_LBRACE || parser.ParseListValues(ids) != 0)
                parser.ParseError("country.ownedprovinces");
            // A province outside the map would be looked up at the game's end.
            for (int id : ids) {
                if (!IsValidProvince(id)) {
                    char message[64];
                    std::snprintf(message, sizeof message, "mission area: %d is not a province of the map", id);
                    parser.ParseError(message);
                }
                // Entries are appended, so a second area in the same block adds to the first.
                m_missionAreas.Append(id);
            }
            break;
        }
        case TOK_MISSIONALLIANCE: {
            CList<CGXCountryID> slots;
            if (v.type != TOK_LBRACE || parser.ParseCountryListValues(slots) != 0)
                parser.ParseError("country.ownedprovinces");
            // The members share the list with the provinces of an area; the mission type alone
            // tells which of the two the numbers are.
            for (CGXCountryID slot : slots)
                m_missionAreas.Append(slot);
            break;
        }
        case TOK_MISSIONAREANAME:
            CopyName(m_szMissionAreaName, sizeof m_szMissionAreaName, v, parser, "No Name (scenario mission area name)");
            break;
        case TOK_MISSIONNAME:
            CopyName(m_szMissionName, sizeof m_szMissionName, v, parser, "No Name (scenario mission name)");
            break;
        case TOK_MISSIONPERCENTAGE:
            if (v.type == TOK_NUMBER)
                m_fMissionPercentage = qln_atof(v.text);
            break;
        default:
            parser.ParseError("Country : Unexpected field");
        }
    }
}
