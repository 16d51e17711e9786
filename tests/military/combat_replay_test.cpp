// The host fights a land battle, a naval interception and a siege to their
// results with a fixed seed; a second run as a client, fed only the events the
// host sent, reaches the same state, and the client's game generator never
// moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SiegeFixture.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/GameSeams.h"

namespace worldtest {
namespace {

// The log lives behind a function so that the send hook, a lambda without captures, can reach it.
// It outlives a single test, which is why the fixture empties it both when it is built and when it
// goes.
std::vector<std::unique_ptr<CGXNetEvent>>& Sent()
{
    static std::vector<std::unique_ptr<CGXNetEvent>> sent;
    return sent;
}

// One test plays the same war twice in one process. Session picks the role, Deploy places the
// units, State prints what is compared, and Clear takes the world back between the runs. The
// members made and ids run in parallel: entry i of one belongs to entry i of the other.
class CombatReplay : public SiegeFixture {
protected:
    static constexpr int kOpen = 30, kSea = 40, kShore = 41, kHome = 21;

    CombatReplay()
    {
        Sent().clear();
        // The hook builds its own copy from the buffer, so the log does not depend on how long the
        // sender keeps its event. An event whose buffer does not convert is left out of the log.
        SessionSeams::SetSendHook([](CGXNetEvent* net) {
            auto copy = std::make_unique<CGXNetEvent>();
            if (copy->ConvertFrom(net->GetBuffer()))
                Sent().push_back(std::move(copy));
            return 0;
        });
        Own(kOpen, B);
        Own(kHome, A);
        Own(kShore, B);
        P(kSea).terrain = kTerrainSea;
        Link(kCity, kHome);
        Link(kOpen, kHome);
        Link(kSea, kShore);
        for (int id : {kHome, kOpen, kCity, kShore})
            P(id).discoveredBy[kA] = P(id).discoveredBy[kB] = 1;
    }
    ~CombatReplay() override
    {
        // Clear runs while the hook is still set, so whatever it sends lands in the log, which is
        // emptied last.
        Clear();
        SessionSeams::SetSendHook(nullptr);
        Sent().clear();
    }

    void Session(bool host)
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        if (host)
            gGameHooks.SessionIsHost = [] { return true; };
        else
            gGameHooks.SessionIsHost = [] { return false; };
    }

    // The same armies and fleets under the same ids on every run.
    void Deploy()
    {
        // The numbering starts again at 9000 because the logged events name units by id and must
        // find the client's units under the same ones. Deploy empties made but not ids, so a
        // second Deploy needs a Clear before it.
        unitNumber = 9000;
        made.clear();
        made.push_back(Army(B, kOpen, 12000.0f, 2000.0f, 10.0f));
        made.push_back(Army(A, kCity, 11000.0f, 1000.0f, 30.0f));
        made.push_back(Army(A, kOpen, 15000.0f, 3000.0f, 20.0f));
        made.push_back(Fleet(B, kSea, 20.0f));
        made.push_back(Fleet(A, kSea, 25.0f));
        for (CGXUnit* u : made) {
            u->SetMorale(2.0f);
            ids.push_back(u->GetID());
        }
    }

    // Everything this run made goes; the world is as before Deploy.
    void Clear()
    {
        // Combats go before the units they hold, and the scheduler is emptied before any unit is
        // deleted, so that no waiting event can reach a deleted one.
        for (int id : {kOpen, kCity, kSea})
            P(id).DeleteCombatList();
        gEventScheduler.Erase();
        for (size_t i = 0; i < made.size(); ++i) {
            CGXUnit* u = made[i];
            // A unit that died in the run has already been deleted, so its pointer is compared
            // with what the id leads to and not followed. It leaves the fixture's list in either
            // case.
            const bool alive = CGXDynamicObject::GetObjectFromID(DynamicID(ids[i])) == u;
            std::erase(units, u);
            if (!alive)
                continue;
            if (CGXUnitList* l = u->GetProvinceUnitList())
                l->Remove(u);
            delete u;
        }
        made.clear();
        ids.clear();
        for (int id : {kOpen, kCity, kSea, kShore, kHome})
            P(id).units->RemoveAll();
        // Control, population, fortress and siege are set back by hand, since the host's run can
        // change them. A value left out here would start the client from another world.
        Own(kCity, B);
        Own(kOpen, B);
        city->SetPopulation(20000.0f);
        city->fortress.SetLevel(2.0f);
        city->ResetSiege();
    }

    // What every machine must agree on.
    std::string State()
    {
        std::string s;
        char line[256];
        for (size_t i = 0; i < made.size(); ++i) {
            auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(ids[i])));
            // The comparison with made[i] also catches a null lookup, so IsDeleted is not reached
            // without an object.
            if (u != made[i] || u->IsDeleted()) {
                std::snprintf(line, sizeof line, "unit %u gone\n", static_cast<unsigned>(ids[i].number));
            } else {
                std::snprintf(line, sizeof line, "unit %u size %.3f morale %.4f battle %d siege %d retreat %d\n",
                              static_cast<unsigned>(ids[i].number), u->GetInternalTotalSize(), u->GetMorale(),
                              u->GetBattle() ? u->GetBattle()->type : 0, u->GetSiegeCombat() ? u->GetSiegeCombat()->type : 0,
                              u->IsRetreating() ? 1 : 0);
            }
            s += line;
        }
        // Without a siege this line is missing from the text, so a siege that ended on one machine
        // alone shows as a difference. A garrison without a unit prints -1 for size and morale.
        if (CGXSiegeCombat* siege = Siege()) {
            CGXLandUnit* g = siege->GetGarrison()->GetFortressUnit();
            std::snprintf(line, sizeof line, "siege %d P %d D %.2f breaches %d G %d La %d Ld %d garrison %.3f %.4f\n",
                          siege->type, siege->GetP(), siege->GetInternalD(), siege->GetBreaches(), siege->GetG(),
                          siege->GetLa(), siege->GetLd(), g ? g->GetInternalTotalSize() : -1.0f,
                          g ? g->GetMorale() : -1.0f);
            s += line;
        }
        for (int id : {kOpen, kCity, kSea}) {
            std::snprintf(line, sizeof line, "province %d controller %d combats %d fortress %.1f\n", id,
                          P(id).controller ? P(id).controller->GetCountryID() : 0, CombatCount(id),
                          P(id).city ? P(id).city->fortress.GetLevel() : 0.0f);
            s += line;
        }
        for (CGXCountry* c : {A, B}) {
            std::snprintf(line, sizeof line, "country %d leaders %d\n", c->GetCountryID(), c->m_leaders.GetSize());
            s += line;
        }
        return s;
    }

    std::vector<CGXUnit*> made;
    std::vector<CGXID> ids;
};

TEST_F(CombatReplay, AClientFedTheHostsEventsReachesTheSameStateWithoutDrawing)
{
    // --- the host -------------------------------------------------------------
    Session(true);
    GameRandom().Seed(4242);
    Deploy();
    // A fleet under way is met by a roll and not for certain, so this makes the host draw from its
    // generator. The path is taken away again before the days run, and the client's fleet is never
    // given one.
    made[4]->GetPath().Append(kShore);  // A's fleet comes in under way
    for (CGXUnit* u : made)
        if (u->GetCountry() == A)
            CGXCombatServer::NewUnitArrived(u, u->GetLocation());
    made[4]->GetPath().RemoveAll();
    const CDate start = Today();
    for (int day = 0; day < 120; ++day) {
        CDate d = start;
        d.AddDays(day);
        gpTimer->SetDate(d);
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }
    const std::string host = State();
    // Something was fought: a siege result and battle results went out.
    int results = 0, siegeResults = 0;
    // These counts guard against an empty success: two runs in which nothing was fought would
    // agree as well.
    for (auto& e : Sent()) {
        results += e->GetType() == _CGXEVT_COMBAT_RESULT_;
        siegeResults += e->GetType() == _CGXEVT_SIEGE_RESULT_;
    }
    EXPECT_GT(results, 0);
    EXPECT_GT(siegeResults, 0);
    std::vector<std::unique_ptr<CGXNetEvent>> log = std::move(Sent());
    Sent().clear();

    // --- the same world on a client ---------------------------------------
    gpTimer->SetDate(start);
    Clear();
    Session(false);
    Deploy();
    // The seed differs from the host's, so a client that rolled for itself would not follow the
    // host's dice, and the state noted here would move.
    GameRandom().Seed(99);
    const uint32_t untouched = GameRandom().GetState();
    for (auto& net : log) {
        // The clock follows the date each event carries, and the event is processed before the
        // next is posted, so it finds the state its predecessor left.
        gpTimer->SetDate(net->GetDate());
        CGXEvent* e = BuildEventFromNetEvent(net.get());
        ASSERT_NE(e, nullptr) << net->GetType();
        PostReceivedEvent(e, 0);
        gEventScheduler.ProcessAll();
    }
    EXPECT_EQ(State(), host);
    EXPECT_EQ(GameRandom().GetState(), untouched);
    EXPECT_TRUE(Sent().empty()) << "a client sends nothing of its own here";
}

}  // namespace
}  // namespace worldtest
