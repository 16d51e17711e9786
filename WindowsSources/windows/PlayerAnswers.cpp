// What the local player is told when a colonist, a trader or an exchange of
// maps comes to an end: a sound, a message, and for the colonists and
// traders a fresh fog of war and map. Each then leaves the world's change to
// the country's own handler, so the messages read the province as it was
// before the event. Offers and requests of other countries open the answer
// pop-ups (windows/PopupDialog.h), which the player's list keeps.
#include <cstdio>
#include <string>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "map/GameMap.h"
#include "military/Unit.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/Mission.h"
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
constexpr int kMsgMissionCompleted = 2, kMsgMissionFailed = 3;
constexpr int kMsgManufactoryFinished = 13, kMsgManufactoryFailed = 14;
constexpr int kMsgLeaderDies = 122, kMsgLeaderNew = 123;
constexpr int kMsgPostBurnt = 139;
constexpr int kMsgExplored = 172;
constexpr int kMsgExplorationStolen = 177;
constexpr int kSoundMonarch = 44;
constexpr int kSoundLeaderNew = 48;
constexpr int kSoundLeaderDies = 49;
constexpr int kSoundManufactory = 59;
// A leader who comes into play this soon after the start is announced by
// his sound only: the scenario's own leaders would flood the first days.
constexpr int kQuietLeaderDays = 10;
// The request of another country that the player answers in a pop-up: to
// share what each has discovered.
constexpr int kRequestShareDiscoveries = 7;
// Both ends count as provinces: 1 and 2019 pass NamedProvince, while 0 and 2020 are refused.
// DiscoveredCount walks the same range, so the two must move together.
constexpr int kFirstProvince = 1, kLastProvince = 2019;
// Sizes both name tables and bounds the kind in FacilityName. A new kind needs an entry in each
// table, since an array entry left out would be a null pointer.
constexpr int kFacilityKinds = 5;

// The two parts of a manufactory's name, by its kind less one.
constexpr const char* kManName1[kFacilityKinds] = {"MANARTS1", "MANWEAP1", "MANNAV1", "MANREF1", "MANGOOD1"};
// Must stay in the same order as the first table, because one index reads both.
constexpr const char* kManName2[kFacilityKinds] = {"MANARTS2", "MANWEAP2", "MANNAV2", "MANREF2", "MANGOOD2"};

// The province an outside event names, when it is on the map; a bad id is
// logged and the event shows nothing.
CProvince* NamedProvince(int id, const char* what)
{
    // Callers still test the result, as null is how they learn that there is nothing to show.
    if (id < kFirstProvince || id > kLastProvince) {
        gLog.warn("Dropped a %s event naming province %d, which is not on the map", what, id);
        return nullptr;
    }
    return CGXPlayer::ProvinceAt(id);
}

// Unlike provinces, slot 0 is valid here and the upper bound itself is not. Several pop-up
// handlers use the result only as a yes or no and hand the plain id on to the window.
CGXCountry* NamedCountry(int id, const char* what)
{
    if (id < 0 || id >= CGXCountry::kSlots) {
        gLog.warn("Dropped a %s event naming country %d, which is no country slot", what, id);
        return nullptr;
    }
    return CGXCountry::AtSlot(id);
}

// Gives an empty text for a null province as well as for a province without a name, so callers can
// pass the result straight to ShowMessage.
const char* ProvinceName(const CProvince* p) { return p && p->GetName() ? p->GetName() : ""; }

// The name of the manufactory a city has under construction: its first
// text alone when the second is empty, else both; empty when the city
// builds none (or a kind outside the table).
std::string FacilityName(const CProvince& p)
{
    // A province without a city counts as kind 0 and so falls out at the range check. Kinds run
    // from 1 and the tables from 0: kind 3 reads entry 2, which is MANNAV1 and MANNAV2.
    const int kind = p.city ? p.city->facilityUnderConstruction : 0;
    if (kind < 1 || kind > kFacilityKinds)
        return {};
    const char* first = TextStrings.GetString(kManName1[kind - 1]);
    const char* second = TextStrings.GetString(kManName2[kind - 1]);
    // The first text is tested for null as well, because a std::string must not be built from a
    // null pointer.
    if (!second || !*second)
        return first ? first : "";
    char name[256];
    FormatWith(name, sizeof name, "MANNAME", "%s %s", {first, second});
    // The text is copied into the returned string, so it outlives the local buffer.
    return name;
}

CGXUnit* UnitNamed(const CGXID& id)
{
    // The cast gives null both when the lookup finds no object and when the id belongs to an
    // object that is not a unit.
    return id == NOID ? nullptr : dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

}  // namespace

// Shared ending for the six colonist and trader handlers; the caller picks the sound and the
// message number. The province is checked before anything else, so a bad id plays no sound and
// redraws nothing. Handlers that need no look at the province rely on this check alone.
void CGXPlayer::ShowExpansionOutcome(CGXColonisationEvent* e, int sound, int type)
{
    const int id = e->GetData()->province;
    CProvince* p = NamedProvince(id, "colonist or trader");
    if (!p)
        return;
    InterfaceHooks::PlaySound(sound);
    gMessageHandler.ShowMessage(type, GetCountryID(), "", p->GetName() ? p->GetName() : "", id);
    // The fog is rebuilt before the map is marked for redrawing, so the redraw finds the new fog.
    GenerateFogOfWar();
    CGameMapBase::InvalidateMap();
}

// The country's handlers run even for a province off the map: every machine
// runs them alike (a failed colonist is counted, a bounced one returns), so
// the player's machine must not skip them.
int CGXPlayer::handleColonisationSuccess(CGXColonisationEvent* e)
{
    // A province that already has a city gives message 164 for an expanded colony, one without
    // gives 163. The choice has to come before the country's handler, which may change the city it
    // depends on.
    if (const CProvince* p = NamedProvince(e->GetData()->province, "colonist"))
        ShowExpansionOutcome(e, kSoundDone, p->city ? kMsgColonyExpanded : kMsgColonyNew);
    return CGXCountry::handleColonisationSuccess(e);
}

int CGXPlayer::handleColonisationFailed(CGXColonisationEvent* e)
{
    ShowExpansionOutcome(e, kSoundFailure, kMsgColonyFailed);
    return CGXCountry::handleColonisationFailed(e);
}

int CGXPlayer::handleColonisationBounced(CGXColonisationEvent* e)
{
    ShowExpansionOutcome(e, kSoundFailure, kMsgColonyBusy);
    return CGXCountry::handleColonisationBounced(e);
}

int CGXPlayer::handleEstablishTradePost(CGXColonisationEvent* e)
{
    // As with colonists, the trading post present before the event decides: 168 when there is one,
    // 167 when there is none.
    if (const CProvince* p = NamedProvince(e->GetData()->province, "trader"))
        ShowExpansionOutcome(e, kSoundDone, p->tradingPost ? kMsgPostExpanded : kMsgPostNew);
    return CGXCountry::handleEstablishTradePost(e);
}

int CGXPlayer::handleEstablishTradePostFailed(CGXColonisationEvent* e)
{
    // A failure is told apart too: 169 where a post already stands, 170 where the trader was to
    // found the first one.
    if (const CProvince* p = NamedProvince(e->GetData()->province, "trader"))
        ShowExpansionOutcome(e, kSoundFailure, p->tradingPost ? kMsgPostFailed : kMsgPostFailedNew);
    return CGXCountry::handleEstablishTradePostFailed(e);
}

int CGXPlayer::handleEstablishTradePostBounced(CGXColonisationEvent* e)
{
    ShowExpansionOutcome(e, kSoundFailure, kMsgPostBusy);
    return CGXCountry::handleEstablishTradePostBounced(e);
}

int CGXPlayer::handleAcceptShareExplorationEvent(CGXCountryEvent* e)
{
    // The message carries the other country's id, not the player's, and its name fills both text
    // arguments.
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
    // The other country's capital goes where the province messages pass their province id.
    if (CGXCountry* other = NamedCountry(e->GetData()->country, "country discovery"))
        gMessageHandler.ShowMessage(kMsgNewCountry, other->GetCountryID(), "", other->GetName(), other->m_nCapital);
    return CGXCountry::handleDiscoverCountryEvent(e);
}

// ---------------------------------------------------------------- answer pop-ups

int CGXPlayer::handleOfferLoan(CGXLoanEvent* e)
{
    // The window receives the event itself here, where most of the other pop-ups get ids. A lender
    // outside the slots opens no window, yet the country's handler still runs.
    if (NamedCountry(static_cast<int>(e->GetData()->lender.number), "loan offer"))
        new CGXAcceptLoanWindow(this, e);
    return CGXCountry::handleOfferLoan(e);
}

int CGXPlayer::handleAskExtendLoan(CGXLoanEvent* e)
{
    // The loan is named by an object id, not a country slot, so there is no range to check here.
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
    // The other party is read from country2, both for the check and for the window; the trade
    // agreement offer below does the same.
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
    // Here country2 is the country that asks to join, and the window needs it beside the alliance.
    if (NamedCountry(e->GetData()->country2, "alliance join request"))
        new CGXAnswerJoinWindow(this, e->GetData()->alliance, e->GetData()->country2);
    return CGXCountry::handleAskJoinAlliance(e);
}

// The country's handler goes first here and its result is dropped: the return value is 3 whether
// or not a pop-up opens.
int CGXPlayer::handleRequestHonorAlliance(CGXHonorAllianceEvent* e)
{
    CGXCountry::handleRequestHonorAlliance(e);
    const CGXHonorAllianceEventData& d = *e->GetData();
    // Both countries must be valid. The second test is skipped when the first fails, so one event
    // logs at most one warning.
    if (NamedCountry(d.enemy, "call to arms") && NamedCountry(d.caller, "call to arms"))
        new CGXAnswerHonorWindow(this, d.alliance, d.side, d.war, d.enemy, d.caller);
    return 3;
}

// Tells whether the player still holds enough ground to be asked about peace. Two tests can say
// yes: a national province that he both owns and controls, or a province in the capital's area
// that he controls, whoever owns it.
bool CGXPlayer::CanStillAct() const
{
    const CGXCountryID self = GetCountryID();
    for (auto it = m_nationalProvinces.Begin(); !it.IsEnd(); it = it.Next())
        if (CProvince* p = ProvinceAt(*it); p && p->owner == this && p->controller == this)
            return true;
    // Reached when no national province passed. The capital itself need not be in the player's
    // hands: one controlled province among those of its area is enough. Without a capital or an
    // area the answer is no.
    CProvince* capital = ProvinceAt(m_nCapital);
    if (capital && capital->ownerArea)
        for (CProvince* p : capital->ownerArea->provinces)
            if (p && p->controller && p->controller->GetCountryID() == self)
                return true;
    return false;
}

// Puts the offer to the player or, when he can no longer act, accepts it for him. The country's
// handler runs first, and 3 is returned on each path. An offer from a bad country id is neither
// shown nor accepted.
int CGXPlayer::handleOfferPeace(CGXPeaceOfferEvent* e)
{
    CGXCountry::handleOfferPeace(e);
    const CGXPeaceOfferEventData& d = *e->GetData();
    if (!NamedCountry(d.country2, "peace offer"))
        return 3;
    // Both conditions are needed. A player who controls one province in his capital's area but
    // owns none passes CanStillAct, yet has an owned count of 0, so the peace is accepted without
    // a pop-up.
    if (CanStillAct() && m_ownedProvinces.GetSize() > 0)
        new CGXAnswerOfferPeaceWindow(this, d.offer, d.country2);
    else
        AcceptPeace(d.country2, d.offer);
    return 3;
}

// Not an event handler: it has no country handler to call and only opens the pop-up, passing on
// which side declared the war.
void CGXPlayer::ConsiderCallAllies(CGXCountryID enemy, DynamicID warSide, DynamicID war, bool weDeclared)
{
    if (NamedCountry(enemy, "war declaration"))
        new CGXAnswerCallAlliesWindow(this, warSide, war, enemy, weDeclared);
}

// ---- The report's former monarchs ------------------------------------------------

int CGXPlayer::handleActivateMonarch(CGXMonarchEvent* e)
{
    // A missing event or missing data is treated like NOID: no sound, no entry in the report, and
    // the call still goes on to the country's handler.
    const CGXID id = e && e->GetData() ? e->GetData()->monarch : NOID;
    // Read before the country's handler runs, so this is the monarch in office up to the event.
    CGXMonarch* outgoing = GetMonarch();
    const CGXLeader* incoming = id != NOID ? CGXLeader::GetLeader(id) : nullptr;
    if (incoming && !incoming->dormant) {
        InterfaceHooks::PlaySound(kSoundMonarch);
        // The outgoing monarch is listed only if he differs from the incoming one, so activating
        // the same monarch again adds no entry. The sound has played by then. If page 3 is absent
        // or of another type, the cast gives null and the listing is skipped.
        if (outgoing && outgoing->GetMonarchID() != id && IsInitialised())
            if (auto* page = dynamic_cast<CGXEYRMonarchListingTable*>(GetPage(3)))
                page->AddMonarch(outgoing);
    }
    return CGXCountry::handleActivateMonarch(e);
}

// ---- Leaders, manufactories, missions and discoveries ---------------------------

int CGXPlayer::handleLeaderKilled(CGXLeaderEvent* e)
{
    const CGXID id = e->GetData()->leader;
    const CGXLeader* l = id != NOID ? CGXLeader::GetLeader(id) : nullptr;
    // Only a leader whose unit id leads to a real unit is announced; one without a unit dies
    // without sound or message. The unit is looked up before the country's handler can change it.
    if (l && UnitNamed(l->unit)) {
        InterfaceHooks::PlaySound(kSoundLeaderDies);
        gMessageHandler.ShowMessage(kMsgLeaderDies, GetCountryID(), "", l->GetLeaderName());
    }
    return CGXCountry::handleLeaderKilled(e);
}

int CGXPlayer::handleActivateLeader(CGXActivateLeaderEvent* e)
{
    const CGXActivateLeaderEventData& d = *e->GetData();
    const CGXLeader* l = d.leader != NOID ? CGXLeader::GetLeader(d.leader) : nullptr;
    // Dormant leaders and those who are not historical come into play without sound or message.
    if (l && l->IsHistorical() && !l->dormant) {
        InterfaceHooks::PlaySound(kSoundLeaderNew);
        const CGXUnit* unit = UnitNamed(d.unit);
        const CProvince* at = unit ? unit->GetProvince() : nullptr;
        // Zero lies outside the province range and stands for no place, when the leader has no
        // unit or the unit is in no province. The name is then empty too.
        const int province = at ? at->id : 0;
        CDate announced = CGXGame::GetStartDate();
        announced.AddDays(kQuietLeaderDays);
        // The day count is added to a local date, not to the game's start date. With 10 days, a
        // leader arriving on day 9 after the start gets the sound alone, and one on day 10 gets
        // the message as well.
        if (gpTimer && gpTimer->GetDate() >= announced)
            gMessageHandler.ShowMessage(kMsgLeaderNew, GetCountryID(), "", l->GetLeaderName(), ProvinceName(at),
                                        province);
    }
    return CGXCountry::handleActivateLeader(e);
}

int CGXPlayer::handleFinishedBuildFacility(CGXProvEvent* e)
{
    // Played before the province is checked, so it is heard even when no message follows.
    InterfaceHooks::PlaySound(kSoundManufactory);
    const int id = e->GetData()->province;
    CProvince* p = NamedProvince(id, "finished manufactory");
    // The name comes from what the city has under construction at this moment, so it is taken
    // before the country's handler runs.
    const std::string name = p ? FacilityName(*p) : std::string();
    // While the timer is not running the sound is the whole announcement. The failure handler
    // below has no such condition.
    if (!name.empty() && gpTimer && gpTimer->IsRunning())
        gMessageHandler.ShowMessage(kMsgManufactoryFinished, GetCountryID(), "", name.c_str(), ProvinceName(p), id);
    return CGXCountry::handleFinishedBuildFacility(e);
}

int CGXPlayer::handleBuildFacilityFailed(CGXBuildEvent* e)
{
    const int id = e->GetData()->province;
    CProvince* p = NamedProvince(id, "failed manufactory");
    const std::string name = p ? FacilityName(*p) : std::string();
    if (!name.empty())
        gMessageHandler.ShowMessage(kMsgManufactoryFailed, GetCountryID(), "", name.c_str(), ProvinceName(p), id);
    return CGXCountry::handleBuildFacilityFailed(e);
}

// Shared by both mission handlers, which ignore the result: 0 when the id leads to no mission,
// otherwise whatever ShowMessage returns. It must run before the country's handler, while the
// mission can still be found.
int CGXPlayer::ShowMissionEnd(CGXMissionEvent* e, bool completed)
{
    const CGXID id = e->GetData()->mission;
    const auto* m = id != NOID ? dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))) : nullptr;
    if (!m)
        return 0;
    char points[16];
    // A completed mission shows the points won, a failed one the points lost.
    FormatWith(points, sizeof points, "MISSIONPOINTS", "%d", {completed ? m->pointsWon : m->pointsLost});
    return gMessageHandler.ShowMessage(completed ? kMsgMissionCompleted : kMsgMissionFailed, GetCountryID(), "",
                                       m->title, points, STATE_MISSION);
}

int CGXPlayer::handleMissionCompleted(CGXMissionEvent* e)
{
    ShowMissionEnd(e, true);
    return CGXCountry::handleMissionCompleted(e);
}

int CGXPlayer::handleMissionFailed(CGXMissionEvent* e)
{
    ShowMissionEnd(e, false);
    return CGXCountry::handleMissionFailed(e);
}

int CGXPlayer::handleDiscoverProvince(CGXProvEvent* e)
{
    const int id = e->GetData()->province;
    if (CProvince* p = NamedProvince(id, "province discovery")) {
        gMessageHandler.ShowMessage(kMsgExplored, GetCountryID(), "", ProvinceName(p), id);
        // Without a map object the message still appears and only the redraw is left out.
        if (gpMap)
            gpMap->RevealAndRefresh(GetCountryID(), id);
    }
    return CGXCountry::handleDiscoverProvince(e);
}

// Asks about each province id from 1 to 2019, so the cost is a full pass on each call.
int CGXPlayer::DiscoveredCount() const
{
    int n = 0;
    for (int id = kFirstProvince; id <= kLastProvince; ++id)
        if (IsDiscovered(id))
            ++n;
    return n;
}

// Here the country's handler has to run in the middle, because the message depends on whether it
// changed anything.
int CGXPlayer::handleStealExplorationEvent(CGXCountryEvent* e)
{
    CGXCountry* robbed = NamedCountry(e->GetData()->country, "stolen maps");
    // With no valid country there will be no message, so the count is skipped.
    const int before = robbed ? DiscoveredCount() : 0;
    const int r = CGXCountry::handleStealExplorationEvent(e);
    // With 400 provinces known before and 412 after, the message appears if the event's flag is
    // set; with 400 before and after, nothing was gained and nothing is said.
    if (robbed && DiscoveredCount() > before && e->GetData()->flag != 0)
        gMessageHandler.ShowMessage(kMsgExplorationStolen, robbed->GetCountryID(), "", robbed->GetName());
    return r;
}

int CGXPlayer::handleDestroyTPost(CGXProvEvent* e)
{
    const int id = e->GetData()->province;
    CProvince* p = NamedProvince(id, "burnt trading post");
    // Whoever controls the province is named as the burner, read before the country's handler
    // runs. With no controller there is no message.
    if (CGXCountry* burner = p ? p->controller : nullptr)
        gMessageHandler.ShowMessage(kMsgPostBurnt, burner->GetCountryID(), "", burner->GetName(), ProvinceName(p), id);
    return CGXCountry::handleDestroyTPost(e);
}

int CGXPlayer::handleDiplomaticRequest(CGXDipRequestEvent* e)
{
    const CGXDipRequestEventData& d = *e->GetData();
    // The kind is tested first, so other requests pass to the country's handler without a check or
    // warning here. Kind 7 opens the same window as handleAskShareExplorationEvent.
    if (d.kind == kRequestShareDiscoveries && NamedCountry(d.requester, "request to share maps"))
        new CGXAnswerExchangeDiscoveriesWindow(this, d.requester);
    return CGXCountry::handleDiplomaticRequest(e);
}

// Goes to the handler for a carried out success, with no sound or message added here.
int CGXPlayer::handleMerchantSuccess(CGXMerchantEvent* e) { return handleExecMerchantSuccess(e); }
