// Losses of men and ships: the events that carry them to every machine, their
// split over the troop kinds, and the booking to the owner's counts in
// service and loss records.
#include <cmath>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/GlobalHelpers.h"
#include "world/Province.h"

namespace {

// A started man or ship counts as a whole one, so 0.2 gives 1 and 3.0 gives 3. Losses are booked
// as the difference of two such counts: a drop from 10.4 to 9.8 books 11 - 10 = 1, while a drop
// from 10.4 to 10.1 books nothing.
int Up(float v) { return static_cast<int>(std::ceil(v)); }

// Amounts that are no numbers or below 0 would add troops: they count as 0.
float Sane(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// What a fleet's losses change around it: the blockades and the piracy of
// the neighbouring provinces. Armies on board stay, even beyond what the
// fleet can still carry.
void AfterFleetLosses(CGXUnit& u)
{
    if (CProvince* p = u.GetProvince()) {
        p->UpdateAdjacentBlockades();
        p->UpdateAdjacentPiracy();
    }
}

}  // namespace

// ---------------------------------------------------------------- sending

void CGXUnit::Lose(float amount, GXLossesType type)
{
    amount = Sane(amount);
    // Nothing is taken from the unit here; this only sends the event. An ownerless unit sends
    // none, because the event is built with the owner's id.
    if (!(amount > 0.0f) || !m_pOwner)
        return;
    auto* e = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, m_pOwner->GetID());
    // The unit travels as its id, since a pointer would mean nothing on another machine.
    e->GetData()->unit = GetID();
    e->GetData()->amount = amount;
    e->GetData()->kind = static_cast<uint8_t>(type);
    ProcessGlobalEvent(e);
}

// The amounts are per kind. ApplyLosses with three amounts reads them as infantry, cavalry and
// artillery for an army, and as warships, galleys and transports for a fleet, so a caller must
// keep that order.
void CGXUnit::Lose(float first, float second, float third, GXLossesType type)
{
    first = Sane(first);
    second = Sane(second);
    third = Sane(third);
    // One positive amount is enough to send the event; the others travel along as 0.
    if (!(first > 0.0f) && !(second > 0.0f) && !(third > 0.0f))
        return;
    if (!m_pOwner)
        return;
    auto* e = new CGXUnitSizeLossesEvent(_CGXEVT_UNITSIZELOSSES_, m_pOwner->GetID());
    e->GetData()->unit = GetID();
    e->GetData()->loss1 = first;
    e->GetData()->loss2 = second;
    e->GetData()->loss3 = third;
    e->GetData()->kind = type;
    ProcessGlobalEvent(e);
}

// ---------------------------------------------------------------- applying

float CGXUnit::ApplyLosses(float amount, GXLossesType type)
{
    amount = Sane(amount);
    // Two thirds are taken in order and one third evenly: an amount of 90 splits into 60 and 30.
    float ordered = (amount + amount) / 3.0f;
    float even = amount - ordered;
    if (InGodMode()) {
        ordered = even = amount * 0.5f;
        const float size = GetInternalUnitSize();
        const float floor = isLand() ? 1972.0f : 17.0f;
        if (size - amount * 0.5f < floor)
            ordered = even = size - floor;
    }
    // Both shares must be positive to go on. This ends a zero amount, and also the god-mode case
    // of a unit already at or below its floor: an army of size 1900 gives 1900 - 1972 = -72 and
    // loses nothing.
    if (!(ordered > 0.0f) || !(even > 0.0f))
        return 0.0f;
    // The order of the two passes matters: what the ordered pass could not take is added to the
    // even one, and only what that leaves over is returned.
    const float rest = ApplyLossesOrdered(ordered, type);
    const float left = ApplyLossesEven(even + rest, type);
    if (isNaval())
        AfterFleetLosses(*this);
    RefreshStatusBar();
    return left;
}

float CGXUnit::ApplyLosses(float first, float second, float third, GXLossesType type)
{
    float amounts[3] = {Sane(first), Sane(second), Sane(third)};
    if (InGodMode())
        for (float& a : amounts)
            a *= 0.5f;
    // Collects what a kind was too small to lose. It is handed back to the caller and not charged
    // to the other kinds.
    float rest = 0.0f;
    if (CGXLandUnit* army = GetArmy()) {
        const float before[3] = {army->GetInfantry(), army->GetCavalry(), army->GetArtillery()};
        float after[3];
        for (int i = 0; i < 3; ++i) {
            after[i] = before[i] - amounts[i];
            // With 100 infantry and a loss of 130, the result of -30 becomes 0 and 30 goes to the
            // rest. A tiny positive remnant is cleared too, because Up would still count it as a
            // whole man.
            if (after[i] < 0.00001f) {
                rest += after[i] < 0.0f ? -after[i] : 0.0f;
                after[i] = 0.0f;
            }
        }
        army->SetTroops(after[0], after[1], after[2]);
        if (m_pOwner) {
            m_pOwner->InfantryLoss(static_cast<float>(Up(before[0]) - Up(after[0])), type);
            m_pOwner->CavalryLoss(static_cast<float>(Up(before[1]) - Up(after[1])), type);
            m_pOwner->ArtilleryLoss(static_cast<float>(Up(before[2]) - Up(after[2])), type);
        }
    } else if (CGXNavalUnit* fleet = GetFleet()) {
        // The order here is warships, galleys, transports, as SetShips takes them; SubtractPools
        // of the fleet puts galleys first.
        const float before[3] = {fleet->GetWarships(), fleet->GetGalleys(), fleet->GetTransports()};
        float after[3];
        for (int i = 0; i < 3; ++i) {
            after[i] = before[i] - amounts[i];
            if (after[i] < 0.00001f) {
                rest += after[i] < 0.0f ? -after[i] : 0.0f;
                after[i] = 0.0f;
            }
        }
        fleet->SetShips(after[0], after[1], after[2]);
        if (m_pOwner) {
            m_pOwner->WarShipsLoss(static_cast<float>(Up(before[0]) - Up(after[0])), type);
            m_pOwner->GalleysLoss(static_cast<float>(Up(before[1]) - Up(after[1])), type);
            m_pOwner->TransportsLoss(static_cast<float>(Up(before[2]) - Up(after[2])), type);
        }
        AfterFleetLosses(*this);
    }
    RefreshStatusBar();
    return rest;
}

// ----------------------------------------------------------------- armies

float CGXLandUnit::SubtractPools(float amount, GXLossesType type, bool ordered)
{
    // The rounded counts must be read before the pools are written back, as the booking below
    // needs both states.
    const int old[3] = {Up(infantry), Up(cavalry), Up(artillery)};
    // Guns are scaled by 100 to be weighed against men: 5 guns enter as 500. The result is divided
    // by 100 again on the way back.
    float pools[3] = {infantry, cavalry, artillery * 100.0f};
    // Attrition spares the guns in the even share.
    const int n = ordered ? 3 : (type == GXLOSSES_ATTRITION ? 2 : 3);
    const float rest = ordered ? SubstractOrdered(pools, 3, amount) : SubstractEvenly(pools, n, amount);
    infantry = pools[0];
    cavalry = pools[1];
    if (n == 3)
        artillery = pools[2] / 100.0f;
    // An army being raised is no part of the counts yet.
    if (m_pOwner && m_pOwner->m_units.Contains(this)) {
        m_pOwner->InfantryLoss(static_cast<float>(old[0] - Up(infantry)), type);
        m_pOwner->CavalryLoss(static_cast<float>(old[1] - Up(cavalry)), type);
        m_pOwner->ArtilleryLoss(static_cast<float>(old[2] - Up(artillery)), type);
    }
    return rest;
}

float CGXLandUnit::ApplyLossesOrdered(float amount, GXLossesType type) { return SubtractPools(amount, type, true); }

float CGXLandUnit::ApplyLossesEven(float amount, GXLossesType type) { return SubtractPools(amount, type, false); }

// ----------------------------------------------------------------- fleets

float CGXNavalUnit::SubtractPools(float amount, bool ordered)
{
    // The write-back below must follow this same order. Unlike the army's version, this one books
    // nothing; its two callers do.
    float pools[3] = {galleys, warships, transports};
    // In god mode the transports are spared.
    const int n = InGodMode() ? 2 : 3;
    const float rest = ordered ? SubstractOrdered(pools, n, amount) : SubstractEvenly(pools, n, amount);
    galleys = pools[0];
    warships = pools[1];
    transports = pools[2];
    return rest;
}

float CGXNavalUnit::ApplyLossesOrdered(float amount, GXLossesType type)
{
    // Taken before SubtractPools overwrites the fields, so the loss can be booked as old count
    // minus new count.
    const int old[3] = {Up(galleys), Up(warships), Up(transports)};
    const float rest = SubtractPools(amount, true);
    if (m_pOwner) {
        m_pOwner->GalleysLoss(static_cast<float>(old[0] - Up(galleys)), type);
        m_pOwner->WarShipsLoss(static_cast<float>(old[1] - Up(warships)), type);
        m_pOwner->TransportsLoss(static_cast<float>(old[2] - Up(transports)), type);
    }
    return rest;
}

float CGXNavalUnit::ApplyLossesEven(float amount, GXLossesType type)
{
    const int old[3] = {Up(galleys), Up(warships), Up(transports)};
    const float rest = SubtractPools(amount, false);
    if (m_pOwner) {
        m_pOwner->GalleysLoss(static_cast<float>(old[0] - Up(galleys)), type);
        m_pOwner->WarShipsLoss(static_cast<float>(old[1] - Up(warships)), type);
        m_pOwner->TransportsLoss(static_cast<float>(old[2] - Up(transports)), type);
    }
    return rest;
}
