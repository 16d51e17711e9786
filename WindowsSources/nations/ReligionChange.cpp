// A change of the state religion on every machine: the wait before the next
// stability boost, the price in stability, reputation, relations and
// alliances (none between catholic and counter-reform), the first
// reformation's gift, the messages and the new tolerances.
#include "nations/Country.h"

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "world/Notices.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/Province.h"
#include "world/Religion.h"

HX_FILE_LOGGER(s_religionLog);

namespace {

constexpr int kWereligion = 158, kOtherReligion = 157;
constexpr int kIncomeGift = 7;
constexpr int kVassalisation = 2;

bool LocalPlayerKnowsCapitalOf(const CGXCountry& c)
{
    if (!LocalPlayer::Country() || !CProvince::IsValidSlot(c.m_nCapital) || !CGameMapProvince::Province)
        return false;
    const CGXCountryID me = LocalPlayer::Country()->GetCountryID();
    return me >= 0 && me < CGXCountry::kSlots && CProvince::GetProvince(c.m_nCapital)->discoveredBy[me] != 0;
}

}  // namespace

int CGXCountry::handleChangeReligion(CGXChangeReligionEvent* e)
{
    const CGXChangeReligionEventData& d = *e->GetData();
    const int r = d.religion;
    const int s = GetReligion();
    if (r < 0 || r >= CGXReligion::kCount) {
        s_religionLog.warn("country %d: change to religion %d refused, no such religion", static_cast<int>(GetCountryID()),
                           r);
        return 3;
    }
    if (r == s)
        return 3;
    CDate wait = Today();
    wait.AddYears(10);
    m_pTechnology->stability.nextBoost = wait;

    const bool counterReform = r == GXRELIGION_COUNTERREFORM || s == GXRELIGION_COUNTERREFORM;
    if (!counterReform) {
        if (!d.flag)
            DecreaseStability(5);
        m_fBadBoy += 1.0f;
        for (CGXCountryID k = 0; k < kSlots; ++k) {
            CGXCountry* other = _pCountry[k];
            if (!other || other == this)
                continue;
            if (!CGXReligion::IsDifferent(other->GetReligion(), s))
                InternalModifyRelation(k, -100.0f);
            else if (other->GetReligion() == r)
                InternalModifyRelation(k, 50.0f);
        }
        if (AreWeDefender())
            CGXReligion::SetDefender(s, 0);
        // Leaving may end the alliance at once, so the successor is read
        // first; an alliance ended during a walk of the list further out is
        // gone already. The host asks to leave: every machine runs this
        // handler, and a client's request would be a second one, refused.
        for (auto it = gGlobal.m_AllianceList.Begin(), next = it.Next(); CGXGame::IsHost() && !it.IsEnd();
             it = next, next = it.Next()) {
            auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
            if (!a || a->type == kVassalisation || !a->IsParticipant(GetCountryID()))
                continue;
            for (CGXCountryID k = 0; k < kSlots; ++k) {
                CGXCountry* other = _pCountry[k];
                if (other && other != this && a->IsParticipant(k) && !CGXReligion::IsDifferent(other->GetReligion(), s)) {
                    LeaveAlliance(a, false);
                    break;
                }
            }
        }
    }
    if (s == GXRELIGION_CATHOLIC && r == GXRELIGION_PROTESTANT && m_dateReligionChanged.year < 1419)
        AddIncome(kIncomeGift, 25.0f * static_cast<float>(m_ownedProvinces.GetSize()));

    if (LocalPlayer::Is(this)) {
        const char* way = TextStrings.GetString(r == GXRELIGION_PROTESTANT ? "DECREASE" : "INCREASE");
        gMessageHandler.ShowMessage(kWereligion, GetCountryID(), "", CGXReligion::GetName(r), way,
                                    CGXReligion::GetName(s), CGXReligion::GetName(s));
    } else if (LocalPlayerKnowsCapitalOf(*this)) {
        const int mine = LocalPlayer::Country()->GetReligion();
        const char* stance = mine == r ? "OTHERFRIEND" : mine == s ? "OTHERHERETIC" : "OTHERNEUTRAL";
        gMessageHandler.ShowMessage(kOtherReligion, GetCountryID(), GetName(), GetName(), CGXReligion::GetName(r),
                                    TextStrings.GetString(stance));
    }

    m_religion = CGXReligion::GetDefaultTolerance(r);
    CGXNotices::NotifyReligionChanged(*this);
    if (CGXGame::IsHost() && r != GXRELIGION_COUNTERREFORM)
        DoRevoltCheck(5);
    m_dateReligionChanged = Today();
    CGXDipRelation::SetFlags();
    return 3;
}
