/*
 * Checks the relation records countries hold about each other: their value, dated promises, casus
 * belli, the flags derived from the state of the world, and their form in a saved game. A record
 * belongs to one country's table and names another, so the two directions of a pair are separate
 * and many checks look at both. SetFlags derives the flags for the whole world from alliances,
 * wars, offers, provinces and religion, while PrecalcPermanentCB judges a single record; much of
 * the code below holds these two to the same answer.
 */
#include <functional>
#include <vector>

#include "DiplomacyFixture.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class RelationTest : public DiplomacyFixture {};

// SetValue limits what it stores to -200 and 200. A value written straight into the field stays
// out of range there, and GetValue limits what it returns.
TEST_F(RelationTest, ValueIsClampedWhenSetAndWhenRead)
{
    Country(1);
    CGXDipRelation& r = Rel(1, 2);
    r.SetValue(250.0f);
    EXPECT_EQ(r.value, 200.0f);
    r.SetValue(-1000.0f);
    EXPECT_EQ(r.value, -200.0f);
    r.value = 300.0f;  // as read from a record
    EXPECT_EQ(r.GetValue(), 200.0f);
}

// One unset side takes the other's value, and two clearly different values meet in the middle: (50
// + 80) / 2 = 65. A gap of 0.6 is left alone, so the records may differ slightly afterwards.
TEST_F(RelationTest, FixReconcilesBothRecords)
{
    struct Case {
        float a, b, wantA, wantB;
    } cases[] = {
        {0.0f, 0.0f, 125.0f, 125.0f},  // both unset: the historical opinion (same religion)
        {50.0f, 0.0f, 50.0f, 50.0f},
        {50.0f, 80.0f, 65.0f, 65.0f},
        {50.0f, 50.6f, 50.0f, 50.6f},
    };
    Country(1);
    Country(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        Rel(1, 2).value = c.a;
        Rel(2, 1).value = c.b;
        // Both tables are run, so the second call meets values that are already reconciled and
        // must leave them as they are.
        CGXCountry::_pCountry[1]->m_pDiplomacy->FixRelations();
        CGXCountry::_pCountry[2]->m_pDiplomacy->FixRelations();
        EXPECT_FLOAT_EQ(Rel(1, 2).value, c.wantA);
        EXPECT_FLOAT_EQ(Rel(2, 1).value, c.wantB);
    }
}

// 240 months of 30 days are 7200 days. A promise exactly that old has ended, one a day younger
// still holds, a date in the future counts as running, and an unset date does not.
TEST_F(RelationTest, GuaranteeAndWarningLastTwoHundredFortyMonths)
{
    Country(1);
    CGXDipRelation& r = Rel(1, 2);
    CDate old = gpTimer->GetDate();
    old.AddDays(-7200);
    r.guaranteed = old;
    EXPECT_FALSE(r.AmIGuaranteeing());
    CDate recent = gpTimer->GetDate();
    recent.AddDays(-7199);
    r.guaranteed = recent;
    EXPECT_TRUE(r.AmIGuaranteeing());
    CDate future = gpTimer->GetDate();
    future.AddDays(40);
    r.warned = future;
    EXPECT_TRUE(r.AmIWarned());
    r.warned = CDate();
    EXPECT_FALSE(r.AmIWarned());
}

// Each row builds a small world, asks country a's record about country b, and compares both the
// returned answer and the two flags the call stores. The column held is true only for the row with
// a national province, since the other reasons leave that flag at 0.
TEST_F(RelationTest, PermanentCasusBelliRules)
{
    struct Case {
        const char* name;
        GXReligionType a, b;
        int aId, bId;
        // The fixture comes in as a parameter because the table's lambdas capture nothing.
        std::function<void(RelationTest&, CGXCountry*, CGXCountry*)> setup;
        bool want;
        bool held;
    } cases[] = {
        {"nothing", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2, {}, false, false},
        {"itself", GXRELIGION_SUNNI, GXRELIGION_SUNNI, 1, 1, {}, false, false},
        {"national province held", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2,
         [](RelationTest& t, CGXCountry* a, CGXCountry* b) {
             t.Province(500, b, b);
             a->m_nationalProvinces.Append(500);
         },
         true, true},
        {"refused trade", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2,
         [](RelationTest&, CGXCountry* a, CGXCountry* b) { b->m_pDiplomacy->relation[1].refuseTrade = 1; }, true,
         false},
        {"refused trade under general restrictions", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2,
         [](RelationTest&, CGXCountry*, CGXCountry* b) {
             b->m_pDiplomacy->relation[1].refuseTrade = 1;
             b->m_bTradeRestrictions = 1;
         },
         false, false},
        {"counter-reformation against protestant", GXRELIGION_COUNTERREFORM, GXRELIGION_PROTESTANT, 1, 2, {}, true,
         false},
        {"counter-reformation after flag 4", GXRELIGION_COUNTERREFORM, GXRELIGION_REFORMED, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry*) { t.SetFlag(4, true); }, false, false},
        {"catholic against the holder of Rome without a pope", GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry* b) { t.Province(399, b, b); }, true, false},
        {"catholic against the holder of Rome with a pope", GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry* b) {
             t.Province(399, b, b);
             t.Country(46);
         },
         false, false},
        {"catholic against the pope's enemy", GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry* b) {
             t.Country(46);
             b->m_pDiplomacy->relation[46].atWar = 1;
         },
         true, false},
        {"Spain against pagans", GXRELIGION_CATHOLIC, GXRELIGION_PAGAN, 8, 2, {}, true, false},
        {"sunni against shiite", GXRELIGION_SUNNI, GXRELIGION_SHIITE, 1, 2, {}, true, false},
        {"shiite against sunni", GXRELIGION_SHIITE, GXRELIGION_SUNNI, 1, 2, {}, true, false},
        {"sunni against sunni", GXRELIGION_SUNNI, GXRELIGION_SUNNI, 1, 2, {}, false, false},
        {"human super bad boy on hard", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry* b) {
             t.settings->SetWord(581, 3);
             gCountryControl[2] = 2;
             b->m_fBadBoy = 40.0f;
         },
         true, false},
        {"human super bad boy on normal", GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 1, 2,
         [](RelationTest& t, CGXCountry*, CGXCountry* b) {
             t.settings->SetWord(581, 2);
             gCountryControl[2] = 2;
             b->m_fBadBoy = 40.0f;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGXCountry* a = Country(c.aId, c.a);
        // The row about a country and itself must not create the same slot twice, so b is then the
        // same object as a.
        CGXCountry* b = c.bId == c.aId ? a : Country(c.bId, c.b);
        if (c.setup)
            c.setup(*this, a, b);
        CGXDipRelation& r = a->m_pDiplomacy->relation[c.bId];
        EXPECT_EQ(r.PrecalcPermanentCB(), c.want);
        EXPECT_EQ(r.permanentCB != 0, c.want);
        EXPECT_EQ(r.nationalProvinceHeld != 0, c.held);
        // Back to a clean world for the next case.
        for (CGXCountry*& k : CGXCountry::_pCountry) {
            // The loop variable is a reference to the slot, so the null lands in the table itself.
            // The next row uses the same ids again and must not find an old country there; the
            // record r is gone from here on.
            delete k;
            k = nullptr;
        }
        // The list keeps growing from row to row; resetting a province again does no harm.
        for (int id : touched) {
            CProvince* p = CProvince::GetProvince(id);
            p->owner = p->controller = nullptr;
        }
        // These settings are global and would otherwise give the following rows a reason of their
        // own.
        SetFlag(4, false);
        settings->SetWord(581, 0);
        gCountryControl[2] = 0;
    }
}

// The whole-world update gives the casus belli of a refused trade as the
// single record's rule does: to the one refused, against the refuser, and
// not while the refuser restricts all its trade.
TEST_F(RelationTest, SetFlagsGivesARefusedTradesCasusBelliToTheOneRefusedOnly)
{
    CGXCountry* a = Country(3, GXRELIGION_CATHOLIC);
    CGXCountry* b = Country(7, GXRELIGION_CATHOLIC);
    CGXCountry* c = Country(12, GXRELIGION_CATHOLIC);
    // The refusal is stored in the refuser's table, while the casus belli appears in the refused
    // country's table: relation[3] of country 7 leads to relation[7] of country 3.
    b->m_pDiplomacy->relation[3].refuseTrade = 1;  // b refuses trade to a
    CGXDipRelation::SetFlags();
    EXPECT_EQ(a->m_pDiplomacy->relation[7].permanentCB, 1);
    EXPECT_EQ(b->m_pDiplomacy->relation[3].permanentCB, 0);
    // The loops include each country's record about itself and the records of the uninvolved
    // country 12, so a reason spread too widely would be caught.
    for (CGXCountry* x : {a, b, c})
        for (int other : {3, 7, 12})
            if (!((x == a && other == 7)))
                EXPECT_EQ(x->m_pDiplomacy->relation[other].permanentCB, 0) << x->GetCountryID() << " " << other;
    for (int other : {3, 7, 12})
        EXPECT_EQ(a->m_pDiplomacy->relation[other].PrecalcPermanentCB(), other == 7);
    // The refusal itself stays in place; the general restriction alone removes the casus belli on
    // the next pass.
    b->m_bTradeRestrictions = 1;
    CGXDipRelation::SetFlags();
    EXPECT_EQ(a->m_pDiplomacy->relation[7].permanentCB, 0);
}

// The whole-world update finds every record's casus belli with what it
// gathers once for all records (who refuses trade to whom, who holds whose
// national provinces, the wars marked first): each must be what the
// record's own rule gives, over a world holding each reason, one-sided,
// from lower slots to higher and back.
TEST_F(RelationTest, SetFlagsGivesEveryRecordTheCasusBelliOfItsOwnRule)
{
    CGXCountry* spain = Country(8, GXRELIGION_CATHOLIC);
    Country(46, GXRELIGION_CATHOLIC);  // the Pope
    CGXCountry* cr = Country(3, GXRELIGION_COUNTERREFORM);
    Country(4, GXRELIGION_PROTESTANT);
    CGXCountry* sunni = Country(5, GXRELIGION_SUNNI);
    Country(6, GXRELIGION_SHIITE);
    Country(7, GXRELIGION_PAGAN);
    CGXCountry* orth = Country(9, GXRELIGION_ORTHODOX);
    CGXCountry* ten = Country(10, GXRELIGION_CATHOLIC);
    CGXCountry* eleven = Country(11, GXRELIGION_CATHOLIC);
    Country(12, GXRELIGION_CATHOLIC);
    CGXCountry* late = Country(300, GXRELIGION_CATHOLIC);  // above the others: its pairs come the other way round
    eleven->m_pDiplomacy->relation[10].refuseTrade = 1;  // the refused has the lower slot
    late->m_pDiplomacy->relation[12].refuseTrade = 1;
    ten->m_pDiplomacy->relation[300].refuseTrade = 1;    // the refused has the higher slot
    sunni->m_pDiplomacy->relation[9].refuseTrade = 1;    // no reason while all its trade is restricted
    sunni->m_bTradeRestrictions = 1;
    // The national claim is on Spain's list and the province belongs to country 9, which gives
    // Spain's record both the casus belli and the flag for a held province.
    spain->m_nationalProvinces.Append(500);
    Province(500, orth, orth);
    late->m_nationalProvinces.Append(501);
    Province(501, cr, cr);
    // The Pope is on the defending side, so 9 and 4 are his enemies and country 5 is his ally.
    War({9, 4}, {46, 5});  // the Pope's enemies: the orthodox and the protestant
    War({3}, {300});
    CGXDipRelation::SetFlags();
    int reasons = 0;
    for (CGXCountry* x : CGXCountry::_pCountry) {
        if (!x)
            continue;
        // Goes over the whole table, so records towards empty slots are compared too.
        for (int k = 0; k < CGXCountry::kSlots; ++k) {
            CGXDipRelation& r = x->m_pDiplomacy->relation[k];
            // Copied first, because PrecalcPermanentCB below writes both flags anew and would
            // otherwise be compared with itself.
            const int found = r.permanentCB, held = r.nationalProvinceHeld;
            reasons += found;
            EXPECT_EQ(r.PrecalcPermanentCB(), found != 0) << x->GetCountryID() << " against " << k;
            EXPECT_EQ(r.nationalProvinceHeld, held) << x->GetCountryID() << " against " << k;
        }
    }
    // The named pairs fix the direction of each reason. Equality of the two rules alone would also
    // hold if both had it the wrong way round.
    EXPECT_EQ(Rel(10, 11).permanentCB, 1);
    EXPECT_EQ(Rel(11, 10).permanentCB, 0);
    EXPECT_EQ(Rel(12, 300).permanentCB, 1);
    EXPECT_EQ(Rel(300, 12).permanentCB, 0);
    EXPECT_EQ(Rel(300, 10).permanentCB, 1);
    EXPECT_EQ(Rel(10, 300).permanentCB, 0);
    // Country 5 refuses trade to 9 but restricts all its trade, so the refusal gives nothing.
    EXPECT_EQ(Rel(9, 5).permanentCB, 0);
    EXPECT_EQ(Rel(8, 9).nationalProvinceHeld, 1);
    EXPECT_EQ(Rel(300, 3).nationalProvinceHeld, 1);
    EXPECT_EQ(Rel(8, 4).permanentCB, 1);  // the Pope's enemy
    EXPECT_EQ(Rel(46, 9).permanentCB, 1);
    EXPECT_EQ(Rel(10, 46).permanentCB, 0);
    // Guards against a world in which both rules agree merely because they find nothing.
    EXPECT_GT(reasons, 10);
}

// What the last update left on a record whose other country has gone, or
// whose owner is unset, is cleared; a record that concerns another slot
// than its own is judged by the country it names.
TEST_F(RelationTest, SetFlagsJudgesEachRecordByTheCountryItNames)
{
    CGXCountry* a = Country(3, GXRELIGION_CATHOLIC);
    CGXCountry* b = Country(7, GXRELIGION_CATHOLIC);
    b->m_pDiplomacy->relation[3].refuseTrade = 1;
    // Slot 20 holds no country, so the flags set by hand here are leftovers that the pass has to
    // clear.
    CGXDipRelation& gone = a->m_pDiplomacy->relation[20];
    gone.permanentCB = gone.nationalProvinceHeld = 1;
    // Country 7 does refuse trade to country 3, so this record would have a reason if it had an
    // owner; without one it is cleared.
    CGXDipRelation& ownerless = a->m_pDiplomacy->relation[7];
    ownerless.owner = nullptr;
    ownerless.permanentCB = ownerless.nationalProvinceHeld = 1;
    // The record sits in slot 30 but names country 7. It gets the casus belli of the refused
    // trade, which shows that the country field decides and not the position.
    CGXDipRelation& elsewhere = a->m_pDiplomacy->relation[30];
    elsewhere.country = 7;
    CGXDipRelation::SetFlags();
    EXPECT_EQ(gone.permanentCB, 0);
    EXPECT_EQ(gone.nationalProvinceHeld, 0);
    EXPECT_EQ(ownerless.permanentCB, 0);
    EXPECT_EQ(ownerless.nationalProvinceHeld, 0);
    EXPECT_EQ(elsewhere.permanentCB, 1);
    EXPECT_EQ(elsewhere.PrecalcPermanentCB(), true);
}

// The month of a table takes the expired casus belli of every record, also
// of those towards an empty slot or without an owner, and works out each
// permanent one: such a record holds none, whatever it held before.
TEST_F(RelationTest, MonthlyCasusBelliRemovesTheExpiredOfEveryRecordAndClearsTheAbsent)
{
    CGXCountry* a = Country(3, GXRELIGION_CATHOLIC);
    CGXCountry* b = Country(7, GXRELIGION_CATHOLIC);
    Country(9, GXRELIGION_CATHOLIC);
    b->m_pDiplomacy->relation[3].refuseTrade = 1;
    CDate past = gpTimer->GetDate();
    past.AddDays(-1);
    CDate later = gpTimer->GetDate();
    later.AddDays(30);
    CGXDipRelation* table = a->m_pDiplomacy->relation;
    const int present = 7, ownerless = 9, empty = 20;
    table[ownerless].owner = nullptr;
    // Each of the three records gets one casus belli that ended yesterday and one with 30 days
    // left, plus both flags set, so that removal and clearing can be seen on each kind of record.
    for (int k : {present, ownerless, empty}) {
        table[k].AddCasusBelli(new CGXCasusBelli(1, 0, past));
        table[k].AddCasusBelli(new CGXCasusBelli(0, 0, later));
        table[k].permanentCB = table[k].nationalProvinceHeld = 1;
    }
    CGXDipRelation::MonthlyCasusBelli(table, CGXCountry::kSlots);
    for (int k : {present, ownerless, empty}) {
        SCOPED_TRACE(k);
        // An assertion, because the next check dereferences the first entry.
        ASSERT_EQ(table[k].casusBelli.GetSize(), 1);
        EXPECT_EQ(static_cast<CGXCasusBelli*>(*table[k].casusBelli.Begin())->expiryDate.GetDayOrdinal(),
                  later.GetDayOrdinal());
        EXPECT_EQ(table[k].nationalProvinceHeld, 0);
    }
    // Only the record with both an owner and an existing country can have a reason, here the
    // refused trade; the other two lose the flag that was set by hand.
    EXPECT_EQ(table[present].permanentCB, 1);  // refused trade
    EXPECT_EQ(table[ownerless].permanentCB, 0);
    EXPECT_EQ(table[empty].permanentCB, 0);
}

// Every flag SetFlags computes, of every record of every country.
std::vector<int> AllFlags()
{
    std::vector<int> flags;
    for (CGXCountry* x : CGXCountry::_pCountry) {
        if (!x)
            continue;
        for (const CGXDipRelation& r : x->m_pDiplomacy->relation)
            for (uint8_t f : {uint8_t(r.atWar), uint8_t(r.dynastic), uint8_t(r.militaryAlliance), uint8_t(r.warAllies),
                              uint8_t(r.peaceOffer), uint8_t(r.permanentCB), uint8_t(r.nationalProvinceHeld)})
                flags.push_back(f);
    }
    return flags;
}

// A pass after a change recomputes only what the change touched: each row
// changes one input of the flags, one after the other, and the pass after
// it must leave every record as a pass that computes every record anew
// (after a write of a record's country, which makes the next pass whole)
// and as the rule of each record on its own gives it.
TEST_F(RelationTest, SetFlagsAfterEachChangeEqualsAWholePass)
{
    CGXCountry* spain = Country(8, GXRELIGION_CATHOLIC);
    CGXCountry* pope = Country(46, GXRELIGION_CATHOLIC);
    CGXCountry* cr = Country(3, GXRELIGION_COUNTERREFORM);
    CGXCountry* prot = Country(4, GXRELIGION_PROTESTANT);
    CGXCountry* sunni = Country(5, GXRELIGION_SUNNI);
    Country(6, GXRELIGION_SHIITE);
    CGXCountry* pagan = Country(7, GXRELIGION_PAGAN);
    CGXCountry* orth = Country(9, GXRELIGION_ORTHODOX);
    CGXCountry* ten = Country(10, GXRELIGION_CATHOLIC);
    CGXCountry* eleven = Country(11, GXRELIGION_CATHOLIC);
    CGXCountry* late = Country(300, GXRELIGION_CATHOLIC);
    spain->m_nationalProvinces.Append(500);
    late->m_nationalProvinces.Append(501);
    Province(500, spain, spain);
    Province(501, late, late);
    // War and pact are declared outside the table because later rows change what earlier ones
    // made: the ally leaves the pact and the war is ended through these pointers. The rows
    // therefore depend on their order.
    CGXWar* war = nullptr;
    CGXAlliance* pact = nullptr;
    struct Change {
        const char* name;
        std::function<void()> make;
    } changes[] = {
        {"nothing", [] {}},
        {"a military alliance", [&] { pact = Alliance(CGXAlliance::kMilitary, {10, 11, 300}); }},
        {"a royal marriage", [&] { Alliance(CGXAlliance::kDynastic, {8, 9}); }},
        {"a war with the Pope", [&] { war = War({9, 4}, {46, 5}); }},
        {"an ally leaves", [&] { pact->participants.Remove(11); }},
        {"a peace offer", [&] {
             // The offer names its two countries directly and goes on the global list; the next
             // row empties that list together with ending the war.
             auto* offer = new CGXPeaceOffer;
             offer->from = 9;
             offer->to = 46;
             gGlobal.m_PeaceOfferList.Append(offer);
         }},
        {"the war ends", [&] {
             gGlobal.m_WarList.Delete(war);
             gGlobal.m_PeaceOfferList.DestroyAll();
         }},
        {"trade refused", [&] { eleven->m_pDiplomacy->relation[10].refuseTrade = 1; }},
        {"all trade restricted", [&] { eleven->m_bTradeRestrictions = 1; }},
        {"trade refused the other way", [&] { ten->m_pDiplomacy->relation[300].refuseTrade = 1; }},
        {"a national province taken", [&] { Province(500, orth, orth); }},
        {"another taken and given back", [&] {
             // Province gives 501 to country 3 and adds it to that country's lists; afterwards
             // just the owner field goes back. When the pass runs the owner is as before, but the
             // controller and the lists are not.
             Province(501, cr, cr);
             CProvince::GetProvince(501)->owner = late;
         }},
        {"a conversion", [&] { orth->m_religion.religion = GXRELIGION_SUNNI; }},
        {"an owner's conversion", [&] { sunni->m_religion.religion = GXRELIGION_SHIITE; }},
        {"the reformation settled", [&] { SetFlag(4, true); }},
        {"a human super bad boy on hard", [&] {
             settings->SetWord(581, 3);
             gCountryControl[7] = 2;
             pagan->m_fBadBoy = 40.0f;
         }},
        {"flags written by hand", [&] {
             // None of these flags comes from an alliance, a war or a province, so a pass that
             // looks only at changed inputs could overlook them. They must still end up as a full
             // computation gives them.
             Rel(10, 4).atWar = 1;
             Rel(4, 10).militaryAlliance = 1;
             Rel(3, 9).permanentCB = 1;
             Rel(3, 20).nationalProvinceHeld = 1;
         }},
        {"a war declared by hand", [&] {
             // The countries are marked first and the war is added afterwards, so the pass finds
             // the marks already there and has to arrive at the same state.
             cr->SetAtWar(4);
             prot->SetAtWar(3);
             War({3}, {4});
         }},
        {"a month's casus belli", [&] {
             // The flag changes for the whole world but just one table is worked out before the
             // pass. The other tables must still be recognised as out of date.
             SetFlag(4, false);
             CGXDipRelation::PrecalcPermanentCBs(cr->m_pDiplomacy->relation, CGXCountry::kSlots);
         }},
        {"a month's casus belli between a change and its undoing", [&] {
             // Spain's table is worked out while Spain holds its province, then the province goes
             // back. Compared with the last pass the owner is unchanged, yet the table now holds
             // the answer for the state in between.
             Province(500, spain, spain);
             CGXDipRelation::PrecalcPermanentCBs(spain->m_pDiplomacy->relation, CGXCountry::kSlots);
             Province(500, orth, orth);
         }},
        {"the month of every table between a change and its undoing", [&] {
             // The same trap for every table at once: the monthly run sees country 3 holding 501,
             // and the owner is put back before the pass.
             Province(501, cr, cr);
             for (CGXCountry* x : CGXCountry::_pCountry)
                 if (x)
                     CGXDipRelation::MonthlyCasusBelli(x->m_pDiplomacy->relation, CGXCountry::kSlots);
             CProvince::GetProvince(501)->owner = late;
         }},
        {"a national province more, held by another", [&] {
             // A claim is added together with a holder, while the older claim on 500 stays in
             // force, so the record about 5 changes and the one about 9 must not.
             spain->m_nationalProvinces.Append(502);
             Province(502, sunni, sunni);
         }},
        {"a national province no more", [&] {
             spain->m_nationalProvinces.Remove(500);
         }},
        {"the Pope gone, Rome held", [&] {
             // The slot is set to null after the delete, because the pass and AllFlags tell
             // existing countries by a slot that is not null. The pointer pope is not used by the
             // rows that follow.
             Province(399, ten, ten);
             delete pope;
             CGXCountry::_pCountry[46] = nullptr;
         }},
        {"a country of the same religion", [&] { Country(12, GXRELIGION_PROTESTANT); }},
        {"all cleared", [&] { gGlobal.ClearLists(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        CGXDipRelation::SetFlags();
        const std::vector<int> after = AllFlags();
        // Tells the next pass that the layout of the records changed, so it computes every record.
        // The result of the partial pass was copied before and is compared with the full one.
        dipnotes::NoteLayout();
        CGXDipRelation::SetFlags();
        EXPECT_EQ(after, AllFlags());
        // Every casus belli as each table's own rule gives it, from nothing
        // the passes kept.
        for (CGXCountry* x : CGXCountry::_pCountry)
            if (x)
                CGXDipRelation::PrecalcPermanentCBs(x->m_pDiplomacy->relation, CGXCountry::kSlots);
        EXPECT_EQ(after, AllFlags());
    }
    // The destructor of the diplomacy fixture does not reset these, so the values set by the rows
    // are taken back by hand.
    settings->SetWord(581, 0);
    gCountryControl[7] = 0;
    SetFlag(4, false);
}

// The same religion gives 125. A border share of 0.2 and a permanent casus belli together take 150
// from it, leaving -25. A slot without a country gives 0.
TEST_F(RelationTest, HistoricalOpinion)
{
    CGXCountry* a = Country(1, GXRELIGION_CATHOLIC);
    Country(2, GXRELIGION_SUNNI);
    Country(3, GXRELIGION_CATHOLIC);
    EXPECT_FLOAT_EQ(CGXOpinion::GetHistorical(1, 2), 0.0f);  // 25 different, -25 one christian
    EXPECT_FLOAT_EQ(CGXOpinion::GetHistorical(1, 3), 125.0f);
    a->m_afBorderShare[3] = 0.2f;
    a->m_pDiplomacy->relation[3].permanentCB = 1;
    EXPECT_FLOAT_EQ(CGXOpinion::GetHistorical(1, 3), -25.0f);  // 125 - 100 - 50
    EXPECT_FLOAT_EQ(CGXOpinion::GetHistorical(1, 99), 0.0f);
}

TEST_F(RelationTest, SetFlagsOverAlliancesWarsAndOffers)
{
    for (int id : {1, 2, 4, 5, 6})
        Country(id);
    // Country 4 is added as an honorer, not as a participant, and so must not count as related by
    // marriage.
    CGXAlliance* dyn = Alliance(CGXAlliance::kDynastic, {1, 2});
    dyn->honorers.Append(4);
    Alliance(CGXAlliance::kMilitary, {4, 5});
    // Countries on the same side become allies in the war, and each pair across the sides is at
    // war in both directions.
    CGXWar* war = War({1, 4}, {2, 3, 6});  // 3 does not exist
    auto* offer = new CGXPeaceOffer;
    offer->from = 5;
    offer->to = 6;
    gGlobal.m_PeaceOfferList.Append(offer);

    CGXDipRelation::SetFlags();
    EXPECT_TRUE(Rel(1, 2).dynastic && Rel(2, 1).dynastic);
    EXPECT_FALSE(Rel(1, 4).dynastic);  // honorers do not count
    EXPECT_TRUE(Rel(4, 5).militaryAlliance && Rel(5, 4).militaryAlliance);
    EXPECT_TRUE(Rel(1, 4).warAllies && Rel(4, 1).warAllies);
    EXPECT_TRUE(Rel(2, 6).warAllies);
    EXPECT_TRUE(Rel(1, 2).atWar && Rel(2, 1).atWar && Rel(4, 6).atWar && Rel(6, 4).atWar);
    EXPECT_FALSE(Rel(1, 4).atWar);
    EXPECT_TRUE(Rel(5, 6).peaceOffer && Rel(6, 5).peaceOffer);
    // The missing country is taken off the side because others remain in the list; the case of a
    // single missing defender is different and is covered further down.
    EXPECT_FALSE(war->defenders->participants.Contains(3));  // cleaned: two or more defenders
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), 1);

    // Flags are recomputed from nothing.
    gGlobal.ClearLists();
    // The lists are empty now while the flags still hold the last result, so flags that were only
    // ever added to would stay set.
    CGXDipRelation::SetFlags();
    EXPECT_FALSE(Rel(1, 2).dynastic || Rel(1, 2).atWar || Rel(1, 4).warAllies || Rel(5, 6).peaceOffer);
}

// A war with the Papacy gives every Catholic owner its casus belli on the
// first recomputation, whether the owner's slot comes before or after the
// enemy's, and keeps it on the next.
TEST_F(RelationTest, SetFlagsGivesTheCasusBelliOfAWarWithThePapacyInOneGo)
{
    // Countries 1 and 3 lie on either side of the enemy's slot 2. The reason depends on country 2
    // being marked at war with 46, so the wars have to be marked before any casus belli is judged;
    // otherwise country 1 would be judged too early.
    Country(1, GXRELIGION_CATHOLIC);
    Country(2, GXRELIGION_ORTHODOX);
    Country(3, GXRELIGION_CATHOLIC);
    Country(46, GXRELIGION_CATHOLIC);
    War({2}, {46});
    // The second pass starts from flags that are already set and has to give the same answer.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        CGXDipRelation::SetFlags();
        EXPECT_TRUE(Rel(1, 2).permanentCB);
        EXPECT_TRUE(Rel(3, 2).permanentCB);
    }
    gGlobal.ClearLists();
    CGXDipRelation::SetFlags();
    EXPECT_FALSE(Rel(1, 2).permanentCB);
    EXPECT_FALSE(Rel(3, 2).permanentCB);
}

// The two wars to be deleted stand next to each other, so a walk that loses its place after a
// deletion would skip the second one.
TEST_F(RelationTest, SetFlagsDeletesWarsLeftWithoutASideWhileWalking)
{
    Country(1);
    War({1}, {7, 8});   // two vanished defenders: deleted
    War({1}, {9, 10});  // the next one as well
    // A side with one listed member is not cleaned, so this war keeps its defender 11 although
    // that country does not exist.
    CGXWar* kept = War({1}, {11});  // an only defender that vanished stays
    CGXWar* alive = War({1}, {1});
    CGXDipRelation::SetFlags();
    ASSERT_EQ(gGlobal.m_WarList.GetSize(), 2);
    // The remaining wars keep their order in the list.
    EXPECT_EQ(*gGlobal.m_WarList.Begin(), kept);
    EXPECT_EQ(*gGlobal.m_WarList.Last(), alive);
    EXPECT_TRUE(kept->defenders->participants.Contains(11));
}

TEST_F(RelationTest, RecordRoundTripsWithItsCasusBelli)
{
    CGXCountry* a = Country(1);
    Country(2);
    // The record holds a complete casus belli, an unknown field inside it, which is passed over,
    // and an empty one that takes the defaults.
    auto parser = OpenRecord(
        "relation = { tag = SWE value = 12.5 refusetrade = yes trade = yes access = no "
        "warned = { year = 1490 month = march day = 4 } "
        "casusbelli = { type = temporary expirydate = { year = 1501 month = january day = 1 } foo = bar } "
        "casusbelli = { } }");
    CGXDipRelation fresh;
    // The owner is set before parsing, as the record has a value to work out against its owner
    // when only a tag is given.
    fresh.owner = a;
    fresh.ParseFields(*parser);
    EXPECT_EQ(fresh.country, CCountryDB::TagToID("SWE"));
    EXPECT_FLOAT_EQ(fresh.value, 12.5f);
    EXPECT_TRUE(fresh.refuseTrade && fresh.trade && !fresh.access);
    EXPECT_EQ(fresh.warned.year, 1490);
    EXPECT_EQ(fresh.guaranteed.year, 0);
    ASSERT_EQ(fresh.casusBelli.GetSize(), 2);
    auto* first = static_cast<CGXCasusBelli*>(*fresh.casusBelli.Begin());
    auto* second = static_cast<CGXCasusBelli*>(*fresh.casusBelli.Last());
    EXPECT_TRUE(first->IsTemporary());
    EXPECT_EQ(first->expiryDate.year, 1501);
    EXPECT_FALSE(second->IsTemporary());
    // The empty block gives a casus belli that is not temporary and has the year 0, which the
    // clean-up below treats as expired.
    EXPECT_EQ(second->expiryDate.year, 0);

    const std::string text = WriteRecord(TOK_RELATION, fresh.GetScript());
    // Fields at their default are left out of the text: the unset guarantee and the access given
    // as no do not appear, while the warning does.
    EXPECT_NE(text.find("warned"), std::string::npos);
    EXPECT_EQ(text.find("guaranteed"), std::string::npos);
    EXPECT_EQ(text.find("access"), std::string::npos);
    auto again = OpenRecord(text);
    CGXDipRelation back;
    back.owner = a;
    back.ParseFields(*again);
    EXPECT_EQ(WriteRecord(TOK_RELATION, back.GetScript(), "second.txt"), text);

    // The monthly clean-up takes both expired ones; a copy appends.
    CGXDipRelation copy;
    copy.AddCasusBelli(new CGXCasusBelli(1, 0, CDate(0, 0, 1600)));
    // Assigning does not replace the list: the one entry already there and the two from fresh make
    // 3.
    copy = fresh;
    EXPECT_EQ(copy.casusBelli.GetSize(), 3);
    fresh.RemoveExpiredCBs();
    EXPECT_EQ(fresh.casusBelli.GetSize(), 1);  // the one expiring in 1501
    EXPECT_EQ(static_cast<CGXCasusBelli*>(*fresh.casusBelli.Begin())->expiryDate.year, 1501);
    // Takes the temporary ones out of the copy: the one of 1501 and the one added by hand go, and
    // the one from the empty block stays.
    copy.UseTemporaryCasusBellis();
    EXPECT_EQ(copy.casusBelli.GetSize(), 1);
}

TEST_F(RelationTest, RecordErrorsAndTheTagOnlyValue)
{
    CGXCountry* a = Country(1);
    Country(CCountryDB::TagToID("SWE"));
    a->m_afBorderShare[0] = 0.0f;
    {
        auto parser = OpenRecord("relation = { tag = SWE }");
        CGXDipRelation r;
        r.owner = a;
        r.ParseFields(*parser);
        // With only a tag in the record, the value comes from the historical opinion: 125 x 20 =
        // 2500, which is limited to 200.
        EXPECT_FLOAT_EQ(r.value, 200.0f);  // 125 x 20, clamped
    }
    const char* bad[][2] = {
        {"relation = { refusetrade = maybe }", "Illegal argument"},
        {"relation = { casusbelli = 3 }", "No left curly"},
        {"relation = { colour = red }", "Relation : Unexpected field"},
        {"relation = { casusbelli = { type = forever } }", "illegal argument"},
    };
    // A fresh parser and record for each row, since the fatal error leaves both halfway through.
    for (auto& c : bad) {
        SCOPED_TRACE(c[0]);
        auto parser = OpenRecord(c[0]);
        CGXDipRelation r;
        r.owner = a;
        EXPECT_NE(FatalOf([&] { r.ParseFields(*parser); }).find(c[1]), std::string::npos);
    }
}

// The tag decides which slot of the table a relation is read into, and the record keeps its owner.
// Reading the written text into a second country and writing that one must give the same text
// again.
TEST_F(RelationTest, DiplomacyBlockReadsIntoTheNamedSlotsAndRoundTrips)
{
    CGXCountry* a = Country(1);
    const int swe = CCountryDB::TagToID("SWE");
    const int dan = CCountryDB::TagToID("DAN");
    // Only the relations with countries that exist are written.
    Country(swe);
    Country(dan);
    auto parser = OpenRecord(
        "diplomacy = { relation = { tag = SWE value = -40 casusbelli = { type = permanent expirydate = { year = 1600 "
        "month = january day = 1 } } } relation = { tag = DAN value = 7 guaranteed = { year = 1499 month = may day "
        "= 2 } } }");
    a->m_pDiplomacy->ParseFields(*parser);
    EXPECT_FLOAT_EQ(a->m_pDiplomacy->relation[swe].value, -40.0f);
    EXPECT_EQ(a->m_pDiplomacy->relation[swe].owner, a);
    EXPECT_EQ(a->m_pDiplomacy->relation[swe].casusBelli.GetSize(), 1);
    // The guarantee is dated May 1499, which is recent enough for the limit of 7200 days.
    EXPECT_TRUE(a->m_pDiplomacy->relation[dan].AmIGuaranteeing());
    const std::string text = WriteRecord(TOK_DIPLOMACY, a->m_pDiplomacy->GetScript());
    EXPECT_NE(text.find("tag = SWE"), std::string::npos) << text;
    EXPECT_NE(text.find("casusbelli"), std::string::npos) << text;
    EXPECT_NE(text.find("tag = DAN"), std::string::npos) << text;
    EXPECT_NE(text.find("guaranteed"), std::string::npos) << text;
    CGXCountry* b = Country(2);
    auto again = OpenRecord(text);
    b->m_pDiplomacy->ParseFields(*again);
    EXPECT_FLOAT_EQ(b->m_pDiplomacy->relation[swe].value, -40.0f);
    EXPECT_TRUE(b->m_pDiplomacy->relation[dan].AmIGuaranteeing());
    EXPECT_EQ(WriteRecord(TOK_DIPLOMACY, b->m_pDiplomacy->GetScript(), "second.txt"), text);

    auto wrong = OpenRecord("diplomacy = { alliance = { } }");
    EXPECT_NE(FatalOf([&] { b->m_pDiplomacy->ParseFields(*wrong); }).find("Diplomacy : Unexpected field"),
              std::string::npos);
}

// A relation is kept to three decimals in a saved game: one that only a
// few thousandths from nothing would read back as nothing and be left out
// of the next save, so it is left out of the first one too.
TEST_F(RelationTest, ARelationThatWritesAsNothingIsLeftOutOfTheSave)
{
    CGXCountry* a = Country(1);
    const int swe = CCountryDB::TagToID("SWE");
    const int dan = CCountryDB::TagToID("DAN");
    Country(swe);
    Country(dan);
    // One value on each side of zero, because -0.0002 also rounds to nothing at three decimals.
    a->m_pDiplomacy->relation[swe].value = -0.0002f;
    a->m_pDiplomacy->relation[dan].value = 0.0004f;
    const std::string text = WriteRecord(TOK_DIPLOMACY, a->m_pDiplomacy->GetScript());
    EXPECT_EQ(text.find("SWE"), std::string::npos) << text;
    EXPECT_EQ(text.find("DAN"), std::string::npos) << text;
    a->m_pDiplomacy->relation[dan].value = 0.0006f;  // writes as 0.001
    const std::string kept = WriteRecord(TOK_DIPLOMACY, a->m_pDiplomacy->GetScript(), "kept.txt");
    EXPECT_NE(kept.find("DAN"), std::string::npos) << kept;
    // The value is read back as 0.001 and written as 0.001 again, so the second save keeps the
    // relation just as the first did.
    CGXCountry* b = Country(2);
    auto again = OpenRecord(kept);
    b->m_pDiplomacy->ParseFields(*again);
    EXPECT_EQ(WriteRecord(TOK_DIPLOMACY, b->m_pDiplomacy->GetScript(), "second.txt"), kept);
}

// The monthly event goes through the table's Update. It sets the country's relation with itself to
// 200 and drops the casus belli that ended in 1400, although slot 2 holds no country.
TEST_F(RelationTest, MonthlyUpkeepSetsItselfToTwoHundred)
{
    CGXCountry* a = Country(1);
    a->m_pDiplomacy->relation[2].AddCasusBelli(new CGXCasusBelli(0, 0, CDate(0, 0, 1400)));
    CGXGenericEvent month(_CGXEVT_TIMER_MONTH_, ALLID);
    EXPECT_EQ(a->m_pDiplomacy->Update(&month), 0);
    EXPECT_FLOAT_EQ(a->m_pDiplomacy->relation[1].value, 200.0f);
    EXPECT_TRUE(a->m_pDiplomacy->relation[2].casusBelli.IsEmpty());
}

}  // namespace
}  // namespace worldtest
