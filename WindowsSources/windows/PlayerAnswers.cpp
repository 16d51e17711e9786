// What the local player is told when a colonist, a trader or an exchange of
// maps comes to an end: a sound, a message, and for the colonists and
// traders a fresh fog of war and map. Each then leaves the world's change to
// the country's own handler, so the messages read the province as it was
// before the event. Offers and requests of other countries open the answer
// pop-ups (windows/PopupDialog.h), which the player's list keeps.
#include <cstdio>

#include "Elements/Logging.h"
#include "interface/InterfaceHooks.h"
#include "nations/Country.h"
#include "military/Leader.h"
#include "report/ReportPages.h"
#include "world/Monarch.h"
#include "session/EventClasses.h"
#include "session/MessageHandler.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "windows/PopupDialog.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

HX_FILE_LOGGER(gLog);

namespace {

constexpr int kSoundDone = 57;
constexpr int kSoundFailure = 58;
constexpr int kMsgExplorationDeclined = 90;
constexpr int kMsgExplorationAccepted = 91;
constexpr int kMsgColonyNew = 163, kMsgColonyExpanded = 164, kMsgColonyFailed = 165, kMsgColonyBusy = 166;
constexpr int kMsgPostNew = 167, kMsgPostExpanded = 168, kMsgPostFailed = 169, kMsgPostFailedNew = 170,
              kMsgPostBusy = 171;
constexpr int kMsgNewCountry = 178;
constexpr int kFirstProvince = 1, kLastProvince = 2019;

// The province an outside event names, when it is on the map; a bad id is
// logged and the event shows nothing.
CProvince* NamedProvince(int id, const char* what)
{
    if (id < kFirstProvince || id > kLastProvince) {
        gLog.warn("Dropped a %s event naming province %d, which is not on the map", what, id);
        return nullptr;
    }
    return CGXPlayer::ProvinceAt(id);
}

CGXCountry* NamedCountry(int id, const char* what)
{
    if (id < 0 || id >= CGXCountry::kSlots) {
        gLog.warn("Dropped a %s event naming country %d, which is no country slot", what, id);
        return nullptr;
    }
    return CGXCountry::AtSlot(id);
}

}  // namespace

int CGXPlayer::ShowExpansionOutcome(CGXColonisationEvent* e, int sound, int type)
{
    const int id = e->GetData()->province;
    CProvince* p = NamedProvince(id, "colonist or trader");
    if (!p)
        return 3;
    InterfaceHooks::PlaySound(sound);
    gMessageHandler.ShowMessage(type, GetCountryID(), "", p->GetName() ? p->GetName() : "", id);
    GenerateFogOfWar();
    CGameMapBase::InvalidateMap();
    return 0;
}

int CGXPlayer::handleColonisationSuccess(CGXColonisationEvent* e)
{
    CProvince* p = NamedProvince(e->GetData()->province, "colonist");
    if (!p || ShowExpansionOutcome(e, kSoundDone, p->city ? kMsgColonyExpanded : kMsgColonyNew) != 0)
        return 3;
    return CGXCountry::handleColonisationSuccess(e);
}

int CGXPlayer::handleColonisationFailed(CGXColonisationEvent* e)
{
    if (ShowExpansionOutcome(e, kSoundFailure, kMsgColonyFailed) != 0)
        return 3;
    return CGXCountry::handleColonisationFailed(e);
}

int CGXPlayer::handleColonisationBounced(CGXColonisationEvent* e)
{
    if (ShowExpansionOutcome(e, kSoundFailure, kMsgColonyBusy) != 0)
        return 3;
    return CGXCountry::handleColonisationBounced(e);
}

int CGXPlayer::handleEstablishTradePost(CGXColonisationEvent* e)
{
    CProvince* p = NamedProvince(e->GetData()->province, "trader");
    if (!p || ShowExpansionOutcome(e, kSoundDone, p->tradingPost ? kMsgPostExpanded : kMsgPostNew) != 0)
        return 3;
    return CGXCountry::handleEstablishTradePost(e);
}

int CGXPlayer::handleEstablishTradePostFailed(CGXColonisationEvent* e)
{
    CProvince* p = NamedProvince(e->GetData()->province, "trader");
    if (!p || ShowExpansionOutcome(e, kSoundFailure, p->tradingPost ? kMsgPostFailed : kMsgPostFailedNew) != 0)
        return 3;
    return CGXCountry::handleEstablishTradePostFailed(e);
}

int CGXPlayer::handleEstablishTradePostBounced(CGXColonisationEvent* e)
{
    if (ShowExpansionOutcome(e, kSoundFailure, kMsgPostBusy) != 0)
        return 3;
    return CGXCountry::handleEstablishTradePostBounced(e);
}

int CGXPlayer::handleAcceptShareExplorationEvent(CGXCountryEvent* e)
{
    if (CGXCountry* other = NamedCountry(e->GetData()->country, "map exchange"))
        gMessageHandler.ShowMessage(kMsgExplorationAccepted, other->GetCountryID(), other->GetName(), other->GetName());
    return CGXCountry::handleAcceptShareExplorationEvent(e);
}

int CGXPlayer::handleDeclineShareExplorationEvent(CGXCountryEvent* e)
{
    if (CGXCountry* other = NamedCountry(e->GetData()->country, "map exchange"))
        gMessageHandler.ShowMessage(kMsgExplorationDeclined, other->GetCountryID(), other->GetName(), other->GetName());
    return CGXCountry::handleDeclineShareExplorationEvent(e);
}

int CGXPlayer::handleDiscoverCountryEvent(CGXCountryEvent* e)
{
    if (CGXCountry* other = NamedCountry(e->GetData()->country, "country discovery"))
        gMessageHandler.ShowMessage(kMsgNewCountry, other->GetCountryID(), "", other->GetName(), other->m_nCapital);
    return CGXCountry::handleDiscoverCountryEvent(e);
}

// ---------------------------------------------------------------- answer pop-ups

int CGXPlayer::handleOfferLoan(CGXLoanEvent* e)
{
    if (NamedCountry(static_cast<int>(e->GetData()->lender.number), "loan offer"))
        new CGXAcceptLoanWindow(this, e);
    return CGXCountry::handleOfferLoan(e);
}

int CGXPlayer::handleAskExtendLoan(CGXLoanEvent* e)
{
    DynamicID loan = e->GetData()->loan;
    new CGXExtendLoanWindow(this, loan);
    return CGXCountry::handleAskExtendLoan(e);
}

int CGXPlayer::handleOfferAnnexation(CGXAnnexationEvent* e)
{
    if (NamedCountry(e->GetData()->annexer, "annexation offer"))
        new CGXAnswerOfferAnnexationWindow(this, e->GetData()->annexer);
    return CGXCountry::handleOfferAnnexation(e);
}

int CGXPlayer::handleOfferMilitaryAccess(CGXTwoCountryEvent* e)
{
    if (NamedCountry(e->GetData()->country2, "military access offer"))
        new CGXAnswerOfferMilitaryAccessWindow(this, e->GetData()->country2);
    return CGXCountry::handleOfferMilitaryAccess(e);
}

int CGXPlayer::handleOfferTradeAgreement(CGXTwoCountryEvent* e)
{
    if (NamedCountry(e->GetData()->country2, "trade agreement offer"))
        new CGXAnswerOfferTradeAgreementWindow(this, e->GetData()->country2);
    return CGXCountry::handleOfferTradeAgreement(e);
}

int CGXPlayer::handleAskShareExplorationEvent(CGXCountryEvent* e)
{
    if (NamedCountry(e->GetData()->country, "map exchange request"))
        new CGXAnswerExchangeDiscoveriesWindow(this, e->GetData()->country);
    return CGXCountry::handleAskShareExplorationEvent(e);
}

int CGXPlayer::handleInviteAlliance(CGXAllianceEvent* e)
{
    new CGXAnswerInvitationWindow(this, e->GetData()->alliance);
    return CGXCountry::handleInviteAlliance(e);
}

int CGXPlayer::handleAskJoinAlliance(CGXAllianceEvent* e)
{
    if (NamedCountry(e->GetData()->country2, "alliance join request"))
        new CGXAnswerJoinWindow(this, e->GetData()->alliance, e->GetData()->country2);
    return CGXCountry::handleAskJoinAlliance(e);
}

int CGXPlayer::handleRequestHonorAlliance(CGXHonorAllianceEvent* e)
{
    CGXCountry::handleRequestHonorAlliance(e);
    const CGXHonorAllianceEventData& d = *e->GetData();
    if (NamedCountry(d.enemy, "call to arms") && NamedCountry(d.caller, "call to arms"))
        new CGXAnswerHonorWindow(this, d.alliance, d.side, d.war, d.enemy, d.caller);
    return 3;
}

bool CGXPlayer::CanStillAct() const
{
    const CGXCountryID self = GetCountryID();
    for (auto it = m_nationalProvinces.Begin(); !it.IsEnd(); it = it.Next())
        if (CProvince* p = ProvinceAt(*it); p && p->owner == this && p->controller == this)
            return true;
    CProvince* capital = ProvinceAt(m_nCapital);
    if (capital && capital->ownerArea)
        for (CProvince* p : capital->ownerArea->provinces)
            if (p && p->controller && p->controller->GetCountryID() == self)
                return true;
    return false;
}

int CGXPlayer::handleOfferPeace(CGXPeaceOfferEvent* e)
{
    CGXCountry::handleOfferPeace(e);
    const CGXPeaceOfferEventData& d = *e->GetData();
    if (!NamedCountry(d.country2, "peace offer"))
        return 3;
    if (CanStillAct() && m_ownedProvinces.GetSize() > 0)
        new CGXAnswerOfferPeaceWindow(this, d.offer, d.country2);
    else
        AcceptPeace(d.country2, d.offer);
    return 3;
}

void CGXPlayer::ConsiderCallAllies(CGXCountryID enemy, DynamicID warSide, DynamicID war, bool weDeclared)
{
    if (NamedCountry(enemy, "war declaration"))
        new CGXAnswerCallAlliesWindow(this, warSide, war, enemy, weDeclared);
}

// ---- The report's former monarchs ------------------------------------------------

int CGXPlayer::handleActivateMonarch(CGXMonarchEvent* e)
{
    const CGXID id = e && e->GetData() ? e->GetData()->monarch : NOID;
    CGXMonarch* outgoing = GetMonarch();
    const CGXLeader* incoming = id != NOID ? CGXLeader::GetLeader(id) : nullptr;
    if (incoming && !incoming->dormant && outgoing && outgoing->GetMonarchID() != id && IsInitialised())
        if (auto* page = dynamic_cast<CGXEYRMonarchListingTable*>(GetPage(3)))
            page->AddMonarch(outgoing);
    return CGXCountry::handleActivateMonarch(e);
}
