/*
 * Keeps the table of trade centres, founds and removes them, and decides which centre each owned
 * land province trades through. The table owns its centres, while a province merely points at one
 * through its cot field, so adding, dropping and assigning have to keep both sides in step.
 * MonthlyUpdate moves stagnation up or down; CalculateCOT later removes the centres that reached
 * 100, founds at most one new centre from the sorted candidate list and assigns the provinces
 * again. SetValues then relies on those assignments to add up trade. The candidate list and its
 * cursor are shared by the methods that draw from it, so CreateSortedProvinceList has to run
 * before them.
 */
#include "world/COTCalc.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "world/Global.h"
#include "session/Game.h"
#include "nations/LocalPlayer.h"
#include "world/Province.h"
#include "session/MessageHandler.h"
#include "world/Alliance.h"
#include "world/BaseVp.h"
#include "world/COT.h"
#include "world/DiplomacyHelpers.h"
#include "world/Religion.h"
#include "nations/Country.h"

namespace {

constexpr int kNewCentreMessage = 33;      // "NEWCOT"
constexpr int kRemovedCentreMessage = 34;  // "REMCOT"
constexpr float kMonopolyPoints = 0.16f;

// Set by CreateSortedProvinceList and read by SortCandidates, whose two-pointer signature leaves
// no room to pass the process in.
const CGXCOTCalcProcess* gSortingProcess = nullptr;

// Relies on the order of the religion constants: every value from the first to the last named here
// counts, so a constant inserted between them would count too.
bool IsChristian(int religion) { return religion >= GXRELIGION_PROTESTANT && religion <= GXRELIGION_ORTHODOX; }

// Land with an owner.
bool OwnedLand(const CProvince* p) { return p && p->IsLand() && p->owner; }

// A province's cot field names the centre it trades through, which is usually elsewhere. Only when
// that centre's location is the province itself does the province hold a centre.
bool IsCentreLocation(const CProvince* p, int id) { return p && p->cot && p->cot->GetLocation() == id; }

// Tells the local player about a centre founded or removed, but only if the player's country has
// discovered the province; otherwise the message would give away land not yet seen.
void ShowCentreMessage(int type, int province)
{
    CProvince* p = diplo::Province(province);
    if (!LocalPlayer::Country() || !p)
        return;
    const CGXCountryID me = LocalPlayer::Country()->GetCountryID();
    // The country id indexes discoveredBy, so its range is tested first.
    if (me < 0 || me >= CProvince::kCountries || !p->discoveredBy[me])
        return;
    // The box names the place in its header, the log line in its text; the
    // buttons and a double click on the line go there.
    gMessageHandler.ShowMessage(type, me, p->GetName(), p->GetName(), province);
}

}  // namespace

// The elements compared are province ids, not Candidate records; each id is looked up in the
// candidates array of the process in gSortingProcess. With no process set, everything compares
// equal.
int SortCandidates(const void* a, const void* b)
{
    if (!gSortingProcess)
        return 0;
    const int pa = *static_cast<const int32_t*>(a);
    const int pb = *static_cast<const int32_t*>(b);
    return static_cast<int>(gSortingProcess->candidates[pb].tiv - gSortingProcess->candidates[pa].tiv);
}

CGXCOTCalcProcess::CGXCOTCalcProcess() = default;

// Slots from count upwards are kept null by AddCOT and Drop, so the whole table can be walked and
// deleted without looking at count.
CGXCOTCalcProcess::~CGXCOTCalcProcess()
{
    for (CGXCOT*& c : cot) {
        delete c;
        c = nullptr;
    }
}

// Ownership passes to the table with this call, even when the centre is turned away, so the caller
// must not delete it.
void CGXCOTCalcProcess::AddCOT(CGXCOT* centre)
{
    if (!centre)
        return;
    if (count >= kMax) {
        delete centre;
        return;
    }
    centre->index = count;
    cot[count++] = centre;
    if (CProvince* p = diplo::Province(centre->GetLocation()))
        p->cot = centre;
    centre->CalculateTotalLevel();
}

// The new centre is not in the table yet and no province points at it. It belongs to the caller
// until AddCOT takes it.
CGXCOT* CGXCOTCalcProcess::CreateCOT(int province)
{
    auto* c = new CGXCOT;
    c->SetLocation(province);
    return c;
}

// A centre that is not in the table is left alone and not deleted. Otherwise the later slots move
// down by one, the province pointers are cleared, and only then is the centre deleted.
void CGXCOTCalcProcess::Drop(CGXCOT* centre)
{
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (cot[i] == centre)
            at = i;
    if (at < 0)
        return;
    // Shifting keeps the order of the remaining centres, which matters because an equal score goes
    // to the earlier slot. With five centres, dropping slot 2 moves slots 3 and 4 to 2 and 3 and
    // empties slot 4.
    for (int i = at; i + 1 < count; ++i)
        cot[i] = cot[i + 1];
    cot[--count] = nullptr;
    // Nothing may keep pointing at the deleted centre.
    if (CGameMapProvince::Province)
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
            if (CProvince::GetProvince(i)->cot == centre)
                CProvince::GetProvince(i)->cot = nullptr;
    // Indexes are renumbered afterwards so that index equals position again, as AddCOT set it.
    delete centre;
    for (int i = 0; i < count; ++i)
        cot[i]->index = i;
}

void CGXCOTCalcProcess::RemoveCOT(CGXCOT* centre) { Drop(centre); }

// Meant for a province that holds a centre: what is dropped is whichever centre the province
// points at, and for a centre's own province that is the centre itself. The provinces that traded
// there are left with a null cot until the next assignment pass.
void CGXCOTCalcProcess::RemoveCenter(int province)
{
    ShowCentreMessage(kRemovedCentreMessage, province);
    CProvince* p = diplo::Province(province);
    if (!p || !p->cot)
        return;
    Drop(p->cot);
}

// Founds a centre at the province but does not move its neighbours over to it; CalculateCOT runs
// the assignment pass afterwards for that.
void CGXCOTCalcProcess::AddNewCenter(int province)
{
    CProvince* p = diplo::Province(province);
    if (!p)
        return;
    AddCOT(CreateCOT(province));
    ShowCentreMessage(kNewCentreMessage, province);
    // Every machine founds the centre; the free merchant is sent by the
    // host alone so that each machine ends with the same merchants. It goes
    // straight to the owner: the investment server would charge its price.
    if (p->owner && CGXGame::IsHost()) {
        p->owner->AddMerchantsGlobal(1);
        auto* e = new CGXMerchantEvent(_CGXEVT_SEND_MERCHANT_, p->owner->GetID());
        CGXMerchantEventData* d = e->GetData();
        d->province = province;
        d->success = 1;
        d->count = 1;
        d->country = p->owner->GetCountryID();
        ProcessGlobalEvent(e);
    }
}

// Takes the best candidate not yet used and moves the cursor on, so repeated calls work down the
// list. Does nothing once the list is used up.
void CGXCOTCalcProcess::AddNewCenter()
{
    if (cursor < sortedCount)
        AddNewCenter(sorted[cursor++]);
}

// Shares the cursor with AddNewCenter, so a candidate returned here will not be founded by a later
// call there. At the end of the list it returns province 0 with value 0.
CGXCOTCalcProcess::Candidate CGXCOTCalcProcess::GetNextCandidate()
{
    if (cursor >= sortedCount)
        return {};
    return candidates[sorted[cursor++]];
}

bool CGXCOTCalcProcess::IsValidProvince(int province) const { return OwnedLand(diplo::Province(province)); }

bool CGXCOTCalcProcess::IsCoTAt(int province) const { return IsCentreLocation(diplo::Province(province), province); }

// Integer division rounds down: 28 owned land provinces need no centre, 29 need one and 1000 need
// 34.
int CGXCOTCalcProcess::GetCentersNeeded() const
{
    int n = 0;
    for (int i = 0; i < kProvinces; ++i)
        if (OwnedLand(diplo::Province(i)))
            ++n;
    return n / kProvincesPerCentre;
}

// Collects owned land provinces that have a city and no centre of their own, and starts the cursor
// at the front again.
void CGXCOTCalcProcess::CreateSortedProvinceList()
{
    sortedCount = 0;
    cursor = 0;
    gSortingProcess = this;
    for (int i = 0; i < kProvinces; ++i) {
        CProvince* p = diplo::Province(i);
        if (!p || !p->hasCity || !OwnedLand(p) || IsCentreLocation(p, i))
            continue;
        // Records are stored by province id, while sorted holds the ids alone. Sorting therefore
        // moves ids, and entries of provinces left out this time are not refreshed.
        candidates[i] = {i, p->GetTIV()};
        sorted[sortedCount++] = i;
    }
    // A total order: higher value first (exact), then the lower id, so the
    // list is the same on every machine whatever the order it was built in.
    std::sort(sorted, sorted + sortedCount, [this](int32_t a, int32_t b) {
        if (candidates[a].tiv != candidates[b].tiv)
            return candidates[a].tiv > candidates[b].tiv;
        return a < b;
    });
}

// Scores every centre for one province and keeps the highest. For example, a foreign centre of
// importance 30 starts at 60; peace (5), no casus belli (2) and a shared Christian religion group
// (27) make 94. Stagnation 10 takes off 30, and distance 4 divides the remaining 64 down to 16.
// AssignProvincesToCOT repeats these terms in the same order, so a change to either must be made
// in both.
void CGXCOTCalcProcess::AssignProvinceToCOT(int province)
{
    CProvince* p = diplo::Province(province);
    if (!OwnedLand(p) || IsCentreLocation(p, province))
        return;
    CGXCountry* o = p->owner;
    const CGXCountryID oid = o->GetCountryID();
    CGXCOT* best = nullptr;
    // Lies far below the 9999.9 discovery penalty, so an undiscovered centre is still chosen when
    // nothing better exists. With no centre at all, the province ends with a null cot.
    float bestScore = -1000000.0f;
    for (int k = 0; k < count; ++k) {
        CGXCOT* centre = cot[k];
        CProvince* q = diplo::Province(centre->GetLocation());
        if (!q)
            continue;
        float s = 2.0f * q->GetTIV();
        CGXCountry* r = q->owner;
        if (r) {
            const CGXCountryID rid = r->GetCountryID();
            // The bonus for a centre in the owner's own land normally outweighs all the fixed
            // terms below; for provinces on continent 2 it is small enough for foreign centres to
            // compete.
            if (r == o && !o->IsOverseas())
                s += p->continent == 2 ? 25.0f : 1000.0f;
            s += r->GetCOTBoost();
            if (r == o)
                s += 3.0f * static_cast<float>(o->GetPolicy(3));
            const CGXDipRelation& rel = o->m_pDiplomacy->relation[rid];
            if (!rel.atWar)
                s += 5.0f;
            if (!rel.permanentCB && !rel.HasAnyCasusBelli())
                s += 2.0f;
            if (o->m_pDiplomacy->IsOurVassal(rid))
                s += 3.0f;
            if (rel.dynastic)
                s += 2.0f;
            if (!CGXReligion::IsDifferent(o->GetReligion(), r->GetReligion())) {
                s += 2.0f;
                if (IsChristian(o->GetReligion()) && IsChristian(r->GetReligion()))
                    s += 25.0f;
            }
            if (r->IsCultureAccepted(p->culture))
                s += 25.0f;
            if (o->m_pDiplomacy->AmIRefusedTrade(rid))
                s -= 50.0f;
            // The penalty applies only if neither side knows the other's province; one discovery
            // in either direction is enough to avoid it.
            if (!q->discoveredBy[oid] && !p->discoveredBy[rid])
                s -= 9999.9f;
        } else if (!q->discoveredBy[oid]) {
            s -= 9999.9f;  // an unowned centre has discovered nothing
        }
        s -= 3.0f * centre->stagnation;
        // Distances up to 1 leave the score whole, which also avoids dividing by zero.
        const float distance = centre->GetDistanceTo(province);
        if (distance > 1.0f)
            s /= distance;
        // The strict comparison leaves a tie with the earlier centre in the table, so slot order
        // is part of the result.
        if (s > bestScore) {
            bestScore = s;
            best = centre;
        }
    }
    p->cot = best;
}

namespace {

// What AssignProvinceToCOT weighs for one centre, worked out once per pass
// over all provinces: a full pass weighs every centre for every province.
struct CentreFacts {
    CGXCOT* centre = nullptr;
    CProvince* q = nullptr;
    float twoTiv = 0.0f;
    CGXCountry* r = nullptr;
    // Stays 0 for an unowned centre, which is also a possible index, so it is read only after r
    // has been tested.
    CGXCountryID rid = 0;
    float boost = 0.0f;
    // Holds three times the centre's stagnation, ready to be subtracted.
    float stagnation = 0.0f;
};

// The terms one owner o gives one centre, as flags; the score adds them in
// the order AssignProvinceToCOT does, so that every sum rounds the same.
enum : uint16_t {
    kHome = 1,            // r == o and o not overseas: +25 or +1000
    kOwn = 2,             // r == o: 3 x o's trade policy
    kPeace = 4,           // +5
    kNoCasusBelli = 8,    // +2
    kVassal = 16,         // +3
    kDynastic = 32,       // +2
    kSameReligion = 64,   // +2
    kChristians = 128,    // +25
    kRefused = 256,       // -50, after the culture term
};

}  // namespace

// Splits the score by what each term depends on: the centre (facts), the owner and centre together
// (flags), the centre's owner and a culture (accepts), and the single province. The first three
// are worked out once and reused, and the last is done in the inner loop. The cached answers live
// for this call only, so nothing they rest on may change while it runs.
void CGXCOTCalcProcess::AssignProvincesToCOT()
{
    std::vector<CentreFacts> facts;
    facts.reserve(count);
    for (int k = 0; k < count; ++k) {
        CentreFacts f;
        f.centre = cot[k];
        f.q = diplo::Province(f.centre->GetLocation());
        if (!f.q)
            continue;
        f.twoTiv = 2.0f * f.q->GetTIV();
        f.r = f.q->owner;
        f.rid = f.r ? f.r->GetCountryID() : 0;
        f.boost = f.r ? f.r->GetCOTBoost() : 0.0f;
        f.stagnation = 3.0f * f.centre->stagnation;
        facts.push_back(f);
    }
    const size_t n = facts.size();
    if (n == 0) {
        // With no usable centre, the single version finds no best one and so sets the pointer of
        // each owned land province to null.
        for (int i = 0; i < kProvinces; ++i)
            AssignProvinceToCOT(i);
        return;
    }

    // Only the first member of a vassal alliance has vassals, and only its
    // other members are vassals: IsOurVassal is asked where both can hold.
    constexpr int kIds = CProvince::kCountries;
    std::vector<char> overlord(kIds, 0), vassal(kIds, 0);
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (!a || a->type != CGXAlliance::kVassal || a->participants.IsEmpty())
            continue;
        bool first = true;
        for (auto m = a->participants.Begin(); !m.IsEnd(); m = m.Next()) {
            const int id = *m;
            if (id >= 0 && id < kIds)
                (first ? overlord : vassal)[id] = 1;
            first = false;
        }
    }

    // The owners' flags, made when an owner is first met.
    std::vector<int> ownerRow(kIds, -1);
    // One row of n entries per owner, in the order of facts. With 20 centres, row 3 and centre 5
    // are found at 3 * 20 + 5 = 65.
    std::vector<uint16_t> flags;
    std::vector<float> policyTerm;
    // Whether a centre's owner accepts a culture (0..255): -1 not asked yet.
    constexpr int kMemoCultures = 256;
    // Centre k and culture c share the entry k * 256 + c, so centre 3 and culture 10 use entry
    // 778.
    std::vector<int8_t> accepts(n * kMemoCultures, -1);

    for (int province = 0; province < kProvinces; ++province) {
        CProvince* p = diplo::Province(province);
        if (!OwnedLand(p) || IsCentreLocation(p, province))
            continue;
        CGXCountry* o = p->owner;
        const CGXCountryID oid = o->GetCountryID();
        // The id indexes ownerRow, so an owner outside the range is handled by the uncached
        // version instead.
        if (oid < 0 || oid >= kIds) {
            AssignProvinceToCOT(province);
            continue;
        }
        if (ownerRow[oid] < 0) {
            ownerRow[oid] = static_cast<int>(policyTerm.size());
            policyTerm.push_back(3.0f * static_cast<float>(o->GetPolicy(3)));
            const bool abroad = o->IsOverseas();
            // IsOurVassal is asked of the diplomacy record, so the filter uses the id of that
            // record's own owner; -1 rules vassals out.
            const CGXCountry* self = o->m_pDiplomacy->owner;
            const CGXCountryID selfId = self ? self->GetCountryID() : -1;
            const bool mayHaveVassals = selfId >= 0 && selfId < kIds && overlord[selfId] != 0;
            for (const CentreFacts& f : facts) {
                uint16_t t = 0;
                if (CGXCountry* r = f.r) {
                    const CGXCountryID rid = f.rid;
                    if (r == o && !abroad)
                        t |= kHome;
                    if (r == o)
                        t |= kOwn;
                    const CGXDipRelation& rel = o->m_pDiplomacy->relation[rid];
                    if (!rel.atWar)
                        t |= kPeace;
                    if (!rel.permanentCB && !rel.HasAnyCasusBelli())
                        t |= kNoCasusBelli;
                    // The two tables only spare needless calls; IsOurVassal still gives the
                    // answer, since being a vassal somewhere does not make the country this
                    // owner's vassal.
                    if (mayHaveVassals && rid >= 0 && rid < kIds && vassal[rid] && o->m_pDiplomacy->IsOurVassal(rid))
                        t |= kVassal;
                    if (rel.dynastic)
                        t |= kDynastic;
                    if (!CGXReligion::IsDifferent(o->GetReligion(), r->GetReligion())) {
                        t |= kSameReligion;
                        if (IsChristian(o->GetReligion()) && IsChristian(r->GetReligion()))
                            t |= kChristians;
                    }
                    if (o->m_pDiplomacy->AmIRefusedTrade(rid))
                        t |= kRefused;
                }
                // An unowned centre also gets an entry, with no flags set, so that the row stays n
                // entries long.
                flags.push_back(t);
            }
        }
        // Taken only after the row has been filled, because push_back may move the storage and
        // leave an earlier pointer dangling.
        const uint16_t* row = &flags[static_cast<size_t>(ownerRow[oid]) * n];
        const float policy = policyTerm[static_cast<size_t>(ownerRow[oid])];
        const int culture = p->culture;
        const bool memo = culture >= 0 && culture < kMemoCultures;
        // The size of the home bonus depends on the province, so the flag can only record that the
        // bonus applies.
        const float home = p->continent == 2 ? 25.0f : 1000.0f;

        CGXCOT* best = nullptr;
        float bestScore = -1000000.0f;
        for (size_t k = 0; k < n; ++k) {
            const CentreFacts& f = facts[k];
            const uint16_t t = row[k];
            float s = f.twoTiv;
            if (f.r) {
                if (t & kHome)
                    s += home;
                s += f.boost;
                if (t & kOwn)
                    s += policy;
                if (t & kPeace)
                    s += 5.0f;
                if (t & kNoCasusBelli)
                    s += 2.0f;
                if (t & kVassal)
                    s += 3.0f;
                if (t & kDynastic)
                    s += 2.0f;
                if (t & kSameReligion)
                    s += 2.0f;
                if (t & kChristians)
                    s += 25.0f;
                // Acceptance depends on the province's culture and so cannot be an owner flag. It
                // is added between the religion and refusal terms to keep the order of the single
                // version.
                bool accepted;
                if (memo) {
                    int8_t& known = accepts[k * kMemoCultures + static_cast<size_t>(culture)];
                    if (known < 0)
                        known = f.r->IsCultureAccepted(culture) ? 1 : 0;
                    accepted = known != 0;
                } else {
                    accepted = f.r->IsCultureAccepted(culture);
                }
                if (accepted)
                    s += 25.0f;
                if (t & kRefused)
                    s -= 50.0f;
                if (!f.q->discoveredBy[oid] && !p->discoveredBy[f.rid])
                    s -= 9999.9f;
            } else if (!f.q->discoveredBy[oid]) {
                s -= 9999.9f;
            }
            s -= f.stagnation;
            const float distance = f.centre->GetDistanceTo(province);
            if (distance > 1.0f)
                s /= distance;
            if (s > bestScore) {
                bestScore = s;
                best = f.centre;
            }
        }
        p->cot = best;
    }
}

void CGXCOTCalcProcess::MonthlyUpdate()
{
    for (int k = 0; k < count; ++k) {
        CGXCOT* c = cot[k];
        c->ClearMerchantsValues();
        c->CalculateTotalLevel();
        int n = 0;
        for (int id = 0; id < CGXCOT::kCountries; ++id) {
            CGXCOTMerchant* m = c->GetMerchant(id);
            if (!m)
                continue;
            ++n;
            if (m->GetLevel() > 5.0f)
                if (CGXCountry* holder = diplo::Country(id))
                    holder->m_baseVP.Add(0, kMonopolyPoints);
        }
        float d = c->HasAMonopoly() ? 1.0f : 0.0f;
        const int level = c->totalLevel;
        if (level >= 20)
            d -= 1.5f;
        else if (level >= 16)
            d -= 1.0f;
        else if (level >= 13)
            d -= 0.5f;
        else if (level <= 7)
            d += 1.0f;
        if (n >= 6)
            d -= 0.5f;
        else if (n >= 2)
            d += 1.15f;
        else
            d += 2.0f;
        c->ChangeStagnation(d / 12.0f);
    }
}

// Clears every centre first so that a repeated call does not add to the last result. Each province
// counts for twelve times its trade value, so 2.5 adds 30. The sums are only as current as the cot
// pointers.
void CGXCOTCalcProcess::SetValues()
{
    for (int k = 0; k < count; ++k)
        cot[k]->value = 0.0f;
    for (int i = 1; i < kProvinces; ++i) {
        CProvince* p = diplo::Province(i);
        if (p && p->cot)
            p->cot->value += 12.0f * p->GetTradeValue();
    }
}

// Removes stagnated centres, then founds at most one new centre even if several are needed, and
// finally assigns every province again.
void CGXCOTCalcProcess::CalculateCOT()
{
    // Locations are noted before anything is removed, because RemoveCenter deletes centres and
    // shifts the table under a running loop.
    int stagnated[kMax];
    int n = 0;
    for (int k = 0; k < count; ++k)
        if (cot[k]->stagnation >= 100.0f)
            stagnated[n++] = cot[k]->GetLocation();
    for (int i = 0; i < n; ++i) {
        CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess ? CGXGame::_pCOTCalcProcess : this;
        process->RemoveCenter(stagnated[i]);
        if (CProvince* p = diplo::Province(stagnated[i])) {
            p->cot = nullptr;
            p->tivBase -= 35;
        }
    }
    // Provinces of the removed centres have a null cot at this point, so they get a new centre
    // before candidates are valued. A province that just lost its centre may itself be listed
    // again, with its tivBase lowered by 35.
    if (n > 0)
        AssignProvincesToCOT();
    CreateSortedProvinceList();
    if (GetCentersNeeded() > count && cursor < sortedCount)
        AddNewCenter(sorted[cursor++]);
    AssignProvincesToCOT();
    for (int k = 0; k < count; ++k)
        cot[k]->index = k;
}
