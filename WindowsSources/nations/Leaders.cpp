// The country's monarch and military leaders: the ruler's ratings and name,
// the historical tables read by tag, and the events through which every
// machine creates, activates, puts to sleep, wakes, renames, re-rates and
// kills them.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"

#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "military/Combat.h"
#include "world/LeaderServer.h"
#include "world/Monarch.h"
#include "world/Province.h"

// Applies leader and ruler events to one country's records and answers questions about its ruler
// and units' leaders. Handlers find their record by id and leave quietly when the lookup fails. A
// created leader starts in the country's own list, gains a unit at activation and goes out through
// ForgetLeader, which clears what points at him before he is deleted. Rulers take another path: a
// created one goes straight to SetMonarch, a waiting one is taken from the monarch table at
// activation, and the events that activate or kill leaders turn rulers away.
HX_FILE_LOGGER(s_leaderLog);

namespace {

// A generated leader serves this long from his activation.
constexpr int kLeaderYears = 12;

// Whether a record may take this id: nothing of the game holds it yet.
bool IdInUse(const CGXID& id)
{
    // True means the id is taken, by an identity or by a dynamic object. NOID counts as free here,
    // so handleCreateLeader and handleCreateMonarch reject it themselves.
    return id != NOID &&
           (CIdentity::GetObjectFromID(id) != nullptr || CGXDynamicObject::GetObjectFromID(DynamicID(id)) != nullptr);
}

// The cast gives null for a general or other plain leader, so waking or sleeping him through a
// monarch event changes nothing.
CGXMonarch* MonarchOf(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMonarch*>(CGXLeader::GetLeader(id));
}

// A historical monarch has a dormant flag of his own, while other rulers use the leader's.
// SetDormant must try the types in the same order, or it would write a flag that is not the one
// read here. A record of neither type counts as awake.
bool IsDormant(CGXMonarch* m)
{
    if (auto* h = dynamic_cast<CGXHistoricalMonarch*>(m))
        return h->monarchDormant != 0;
    auto* l = dynamic_cast<CGXLeader*>(m);
    return l && l->dormant != 0;
}

void SetDormant(CGXMonarch* m, bool on)
{
    if (auto* h = dynamic_cast<CGXHistoricalMonarch*>(m))
        h->monarchDormant = on ? 1 : 0;
    else if (auto* l = dynamic_cast<CGXLeader*>(m))
        l->dormant = on ? 1 : 0;
}

// Null for NOID and for an object that is not a unit; callers must test it.
CGXUnit* UnitOf(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

// These two kinds count towards GetLeaderBonus and bring the country a colonist when they are
// activated.
bool IsColonialLeader(const CGXLeader* l)
{
    return l->leaderType == GXLEADER_CONQUISTADOR || l->leaderType == GXLEADER_EXPLORER;
}

// The player's machine hears of a new ruler here; others when they know the
// country's capital.
bool LocalPlayerKnowsCapitalOf(const CGXCountry& c)
{
    // Each of these must hold before GetProvince is asked below; when one fails the capital counts
    // as unknown and the new ruler is not announced.
    if (!LocalPlayer::Country() || c.m_nCapital < 1 || !CProvince::IsValidSlot(c.m_nCapital) || !CGameMapProvince::Province)
        return false;
    const CGXCountryID me = LocalPlayer::Country()->GetCountryID();
    return me >= 0 && me < CGXCountry::kSlots && CProvince::GetProvince(c.m_nCapital)->discoveredBy[me] != 0;
}

// Reads a table file of the country through a parser of its own; the name
// must be a game path and the file must exist.
template <class Table>
int ReadTable(CGXCountry& country, Table& table, const char* name)
{
    // A refused name or a missing file gives 0 and leaves the table as it was, so a country needs
    // no file of its own.
    if (!IsSafeGamePath(name))
        return 0;
    GameFileLocation loc;
    if (!LocateGameFile(name, loc))
        return 0;
    CGXParser file(name, "r");
    file.SetObject(&country);
    const int r = table.ParseFields(file);
    // A file that breaks off inside a record is reported, and the -1 still goes back to the
    // caller.
    if (r == -1)
        file.ParseError("the file ends inside a record");
    return r;
}

// A file name from its parts; false when it does not fit (a cut name could
// name another file).
bool FileName(char* out, size_t size, const char* head, const char* tail)
{
    const size_t a = std::strlen(head), b = std::strlen(tail);
    // The one is for the terminator: a head of 19 characters and a tag of 3 need 23 bytes.
    if (a + b + 1 > size)
        return false;
    std::memcpy(out, head, a);
    std::memcpy(out + a, tail, b + 1);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- ratings

int CGXCountry::GetDIP() const
{
    // A country with neither a ruler object nor the hasMonarch mark gets a flat 3, without the
    // policy's modifier. With the mark alone, m_nDIP stands in for the ruler's rating.
    if (!m_pMonarch && !hasMonarch)
        return 3;
    const int dip = m_pMonarch ? RulerOf()->GetDIP() : m_nDIP;
    // The cast drops the fraction: a rating of 5 with a modifier of 1.5 gives 6.
    return static_cast<int>(static_cast<float>(dip) + m_pPolicy->GetDIPModifier());
}

const char* CGXCountry::GetMonarchName() const
{
    if (!m_pMonarch)
        return GetName();
    // The leader registered under the ruler's id comes first, then the ruler object itself if it
    // is a leader. The country's own name is the last resort, so messages have something to print.
    if (CGXLeader* l = CGXLeader::GetLeader(m_pMonarch->GetMonarchID()))
        return l->GetLeaderName();
    if (auto* l = dynamic_cast<CGXLeader*>(m_pMonarch))
        return l->GetLeaderName();
    return GetName();
}

// ------------------------------------------------------- historical tables

int CGXCountry::ParseHistoricalLeaders()
{
    char name[CGXParser::kMaxFileName + 1];
    if (!FileName(name, sizeof name, "DB/leaders/leaders.", m_szTag))
        return 0;
    return ReadTable(*this, *m_pLeaderTable, name);
}

int CGXCountry::ParseHistoricalMonarchs()
{
    char name[CGXParser::kMaxFileName + 1];
    if (!FileName(name, sizeof name, "DB/monarchs/monarchs.", m_szTag))
        return 0;
    return ReadTable(*this, *m_pMonarchTable, name);
}

// ------------------------------------------------------------ leader lists

int CGXCountry::DelLeader(CList<CGXLeader*>& list, const CGXID& id)
{
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXLeader* l = *it;
        if (l->GetID().type != id.type || l->GetID().number != id.number)
            continue;
        // This takes him off the list being walked as well, so the iterator must not be used
        // afterwards; the return below leaves the loop at once.
        ForgetLeader(l);
        delete l;
        return 1;
    }
    return 0;
}

// Searches the country's own list, then its units up to the first hit; units under development are
// not searched. The result is 0 whether or not he was found.
int CGXCountry::DeleteLeader(const CGXID& id)
{
    if (DelLeader(m_leaders, id))
        return 0;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        if (DelLeader((*it)->GetLeaders(), id))
            break;
    return 0;
}

// The best leader counts, not the sum: movements of 3 and 5 in the same province give 5. Without a
// conquistador or explorer there the bonus is 0.
float CGXCountry::GetLeaderBonus(int province) const
{
    float best = 0.0f;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next()) {
        const CGXUnit* u = *it;
        if (u->GetLocation() != province)
            continue;
        for (auto l = u->GetLeaders().Begin(); !l.IsEnd(); l = l.Next())
            if (IsColonialLeader(*l) && static_cast<float>((*l)->movement) > best)
                best = static_cast<float>((*l)->movement);
    }
    return best;
}

// Counts afresh from zero, and only leaders standing with finished units; those waiting in
// m_leaders or with units under development are left out.
void CGXCountry::CalcLeaderCounts()
{
    m_nConquistadors = 0;
    m_nExplorers = 0;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        for (auto l = (*it)->GetLeaders().Begin(); !l.IsEnd(); l = l.Next()) {
            if ((*l)->leaderType == GXLEADER_CONQUISTADOR)
                ++m_nConquistadors;
            else if ((*l)->leaderType == GXLEADER_EXPLORER)
                ++m_nExplorers;
        }
}

namespace {

void DropFromUnits(CGXUnitList& units, CGXLeader* l)
{
    for (auto it = units.Begin(); !it.IsEnd(); it = it.Next())
        (*it)->GetLeaders().Remove(l);
}

// A leader can stand in several of these lists at once: handleCreateLeader puts him in m_leaders,
// and activation adds him to a unit without taking him out of there. Leaving one list out would
// keep a pointer to a deleted leader.
void DropFromCountry(CGXCountry& c, CGXLeader* l)
{
    c.m_pLeaderTable->Remove(l);
    c.m_leaders.Remove(l);
    DropFromUnits(c.m_units, l);
    DropFromUnits(c.m_unitsUnderDevelopment, l);
}

}  // namespace

// Removes the references but does not free him; DelLeader and handleLeaderKilled delete him right
// after. His unit's battle and siege are reached through l->unit, so that field is reset last.
void CGXCountry::ForgetLeader(CGXLeader* l)
{
    if (!l)
        return;
    if (CGXUnit* u = UnitOf(l->unit)) {
        u->GetLeaders().Remove(l);
        if (u->GetBattle())
            static_cast<CGXCombat*>(u->GetBattle())->RemoveOldLeader(l);
        if (u->GetSiegeCombat())
            static_cast<CGXCombat*>(u->GetSiegeCombat())->RemoveOldLeader(l);
    }
    DropFromCountry(*this, l);
    // The country handling the event need not be the one he belongs to, so the lists of both are
    // cleared.
    if (l->country && l->country != this)
        DropFromCountry(*l->country, l);
    if (l->GetID().type == kIdTypeLeader)
        if (CGXLeaderServer* server = CGXLeaderServer::Get())
            if (server->GetSlot(l->GetID().number) == l)
                server->ClearSlot(l->GetID().number);
    l->unit = NOID;
}

// --------------------------------------------------------------- leaders

int CGXCountry::handleCreateLeader(CGXCreateLeaderEvent* e)
{
    const CGXCreateLeaderEventData* d = e->GetData();
    // Ids of type kIdTypeLeader are refused because ForgetLeader reads their numbers as leader
    // server slots, and the record made here is not put into one.
    if (d->leaderType < GXLEADER_GENERAL || d->leaderType > GXLEADER_PRIVATEER || d->id == NOID || IdInUse(d->id) ||
        d->id.type == kIdTypeLeader) {
        s_leaderLog.warn("leader %u:%u for country %d refused (kind %d, id taken or unusable)",
                         static_cast<unsigned>(d->id.type), static_cast<unsigned>(d->id.number),
                         static_cast<int>(GetCountryID()), static_cast<int>(d->leaderType));
        return 3;
    }
    auto* l = new CGXRandomLeader;
    l->Init(d);
    l->SetCountry(this);
    // Held like the host's own copy, which its leader server keeps in the
    // same list, so that every machine frees it alike.
    m_leaders.Append(l);
    return 3;
}

int CGXCountry::handleActivateLeader(CGXActivateLeaderEvent* e)
{
    const CGXActivateLeaderEventData* d = e->GetData();
    CGXLeader* l = d->leader == NOID ? nullptr : CGXLeader::GetLeader(d->leader);
    // A sleeping leader has to be woken before he can be activated, and a monarch is not given a
    // unit this way.
    if (!l || l->dormant || dynamic_cast<CGXMonarch*>(l))
        return 3;
    CGXUnit* u = UnitOf(d->unit);
    if (u && !u->IsDeleted()) {
        // He leaves his former unit first, so that he leads one unit at a time. If it is the same
        // unit, he is simply appended again.
        if (CGXUnit* old = UnitOf(l->unit))
            old->GetLeaders().Remove(l);
        if (!u->GetLeaders().Contains(l))
            u->GetLeaders().Append(l);
        l->unit = u->GetID();
        // Asking for the unit's highest-ranking leader moves him to the
        // front, and the host's computer players ask it at times of their
        // own: every machine puts him there as the leader comes, or the
        // order of the unit's leaders would be the host's alone.
        u->GetHighestRanking();
        // A historical leader given to a unit still under development has it finished at once, by
        // an event handled on this machine.
        if (l->IsHistorical() && m_unitsUnderDevelopment.Contains(u)) {
            auto* finish = new CGXUnitFinishedEvent(_CGXEVT_UNIT_FINISH_, u->GetID());
            finish->GetData()->immediate = 1;
            ProcessLocalEvent(finish);
        }
    }
    // A historical leader leaves the waiting table and gets no death date here. A generated one
    // activated on 3 May 1500 is scheduled to die on 3 May 1512, through handleLeaderKilled.
    if (l->IsHistorical()) {
        m_pLeaderTable->Remove(l);
    } else {
        l->deathDate = Today();
        l->deathDate.AddYears(kLeaderYears);
        auto* kill = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, GetID());
        kill->GetData()->leader = l->GetID();
        ScheduleLocalEvent(kill, l->deathDate);
    }
    if (IsColonialLeader(l))
        AddColonists(1.0f);
    return 3;
}

int CGXCountry::handleLeaderKilled(CGXLeaderEvent* e)
{
    const CGXID id = e->GetData()->leader;
    // The death scheduled at activation may find him already gone, for instance through
    // DeleteLeader; the lookup then fails and nothing happens.
    CGXLeader* l = id == NOID ? nullptr : CGXLeader::GetLeader(id);
    // A monarch is no leader to kill: he leaves his throne by the ruler's
    // own events.
    if (!l || dynamic_cast<CGXMonarch*>(l))
        return 0;
    ForgetLeader(l);
    delete l;
    return 0;
}

int CGXCountry::handleWakeLeader(CGXLeaderEvent* e)
{
    if (CGXLeader* l = CGXLeader::GetLeader(e->GetData()->leader))
        l->dormant = 0;
    return 3;
}

int CGXCountry::handleSleepLeader(CGXLeaderEvent* e)
{
    if (CGXLeader* l = CGXLeader::GetLeader(e->GetData()->leader))
        l->dormant = 1;
    return 3;
}

// -------------------------------------------------------------- monarchs

int CGXCountry::handleCreateMonarch(CGXCreateMonarchEvent* e)
{
    const CGXCreateMonarchEventData* d = e->GetData();
    // An event may reuse the id of this country's own ruler, who is about to be replaced; any
    // other holder of the id makes it refused.
    const bool ours = m_pMonarch && m_pMonarch->GetMonarchID() == d->id;
    if (d->id == NOID || (!ours && IdInUse(d->id)) || d->id.type == kIdTypeLeader) {
        s_leaderLog.warn("monarch %u:%u for country %d refused: id taken or unusable",
                         static_cast<unsigned>(d->id.type), static_cast<unsigned>(d->id.number),
                         static_cast<int>(GetCountryID()));
        return 3;
    }
    // The sitting ruler steps down before the new record is set up, because the two may share an
    // id.
    SetMonarch(nullptr);
    auto* m = new CGXRandomMonarch;
    m->Init(d);
    m->SetCountry(this);
    SetMonarch(m);
    return 3;
}

int CGXCountry::handleActivateMonarch(CGXMonarchEvent* e)
{
    const CGXID id = e->GetData()->monarch;
    CGXMonarch* m = MonarchOf(id);
    // A waiting monarch read where no leader server was is found in our table.
    for (auto it = m_pMonarchTable->Begin(); !m && id != NOID && !it.IsEnd(); it = it.Next())
        if ((*it)->GetMonarchID() == id)
            m = *it;
    if (!m || IsDormant(m))
        return 3;
    // A monarch already on this throne skips the transfer but is still announced below.
    if (m != m_pMonarch) {
        auto* leader = dynamic_cast<CGXLeader*>(m);
        CGXCountry* holder = leader ? leader->country : nullptr;
        // Only a monarch actually ruling elsewhere is refused; one merely waiting in another
        // country's table is moved over to this one.
        if (holder && holder != this && holder->m_pMonarch == m) {
            s_leaderLog.warn("monarch %u of country %d cannot rule country %d as well",
                             static_cast<unsigned>(e->GetData()->monarch.number),
                             static_cast<int>(holder->GetCountryID()), static_cast<int>(GetCountryID()));
            return 3;
        }
        if (holder && holder != this)
            holder->m_pMonarchTable->Remove(m);
        // He leaves the waiting table before he takes the throne, and his country is set first,
        // since later events read the holder from it.
        m_pMonarchTable->Remove(m);
        if (leader)
            leader->SetCountry(this);
        SetMonarch(m);
    }
    // Rulers activated on the opening day are not news: with a start on 1 January, messages and
    // the emperor's election begin on 2 January.
    CDate dayAfterStart = CGXGame::GetStartDate();
    dayAfterStart.AddDays(1);
    const bool started = Today() >= dayAfterStart;
    if (started) {
        if (LocalPlayer::Is(this))
            gMessageHandler.ShowMessage(0, GetCountryID(), "", GetMonarchName(), "");
        else if (LocalPlayerKnowsCapitalOf(*this))
            gMessageHandler.ShowMessage(5, GetCountryID(), GetName(), GetMonarchName(), GetName());
    }
    // The election is started by the host alone, and only after SetMonarch, so that it sees the
    // new ruler.
    if (CGXGame::IsHost() && IsEmperor() && started)
        gGlobal.ElectEmperor();
    return 3;
}

int CGXCountry::handleWakeMonarch(CGXMonarchEvent* e)
{
    if (CGXMonarch* m = MonarchOf(e->GetData()->monarch))
        SetDormant(m, false);
    return 3;
}

int CGXCountry::handleSleepMonarch(CGXMonarchEvent* e)
{
    if (CGXMonarch* m = MonarchOf(e->GetData()->monarch))
        SetDormant(m, true);
    return 3;
}

int CGXCountry::handleMonarchName(CGXMonarchNameEvent* e)
{
    if (!m_pMonarch)
        return 3;
    const CGXMonarchNameEventData* d = e->GetData();
    // The extra zeroed byte ends the text even when the name fills its whole field in the event.
    char text[sizeof d->name + 1] = {};
    std::memcpy(text, d->name, sizeof d->name);
    m_pMonarch->SetName(text);
    return 3;
}

int CGXCountry::handleSetMonarchADM(CGXIntEvent* e)
{
    if (m_pMonarch)
        m_pMonarch->ADM = e->GetData()->value;
    return 3;
}

int CGXCountry::handleSetMonarchMIL(CGXIntEvent* e)
{
    if (m_pMonarch)
        m_pMonarch->MIL = e->GetData()->value;
    return 3;
}

// This is the ruler's own rating; GetDIP adds the policy's modifier when it is asked. Without a
// ruler object the event does nothing, and m_nDIP stays as it was.
int CGXCountry::handleSetMonarchDIP(CGXIntEvent* e)
{
    if (m_pMonarch)
        m_pMonarch->DIP = e->GetData()->value;
    return 3;
}
