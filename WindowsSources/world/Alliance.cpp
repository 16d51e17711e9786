/*
 * Runs the life of an alliance: its membership and leader, its daily upkeep, its loading and
 * saving, and the per-type index of the alliance list. Outside a war, a tie needs two participants
 * or a pending offer to count as binding. Update drops vanished countries and reports through its
 * return value when the alliance is over. Whenever an alliance is dissolved, its participants are
 * emptied first and CGXDipRelation::SetFlags is called afterwards.
 */
#include "world/Alliance.h"

#include <cstring>

#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/GlobalHelpers.h"
#include "nations/CountryNames.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "world/DipRelation.h"
#include "world/DiplomacyHelpers.h"
#include "nations/Country.h"

namespace {

constexpr int kMilitaryExpiryMessage = 67;  // "MILALLEXPIRY"
constexpr int kDynasticExpiryMessage = 68;  // "DYNALLEXPIRY"

}  // namespace

void CGXAlliance::Init()
{
    // type and expiryDate keep their old values here; Update compares today with expiryDate, so
    // the creator must set both.
    participants.RemoveAll();
    honorers.RemoveAll();
    pendingOffers = 0;
    startDate = diplo::Today();
}

bool CGXAlliance::IsValid() const
{
    // One participant with an offer still pending is valid; the same participant with no offer is
    // not, unless this is a war side.
    if (type == kWar || pendingOffers > 0)
        return true;
    return participants.GetSize() >= 2;
}

bool CGXAlliance::IsHonorer(CGXCountryID id) const
{
    if (type != kWar && pendingOffers <= 0 && participants.GetSize() < 2)
        return false;
    return honorers.Contains(id);
}

// Scores each existing participant and moves the best to the front of the list. With control 100,
// a mission 25, stability 2, DIP 6 and 35,000 men adding 3, a country scores 136.
void CGXAlliance::CalculateNewLeader()
{
    int best = 0;
    bool found = false;
    CGXCountryID leader = 0;
    for (auto it = participants.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXCountry* c = diplo::Country(*it);
        if (!c)
            continue;
        int score = gCountryControl[*it] != 0 ? 100 : 0;
        if (c->m_bHasMission)
            score += 25;
        score += c->GetStability();
        score += c->GetDIP();
        score += (c->GetTotalInfantry() + c->GetTotalCavalry()) / 10000;
        // The strict comparison leaves a tie with the earlier participant. As best starts at 0, a
        // list where nobody scores above 0 keeps its present order.
        if (score > best) {
            best = score;
            leader = *it;
            found = true;
        }
    }
    if (!found)
        return;
    // The move waits until the walk is over, so the iterator never meets a changed list. The other
    // participants keep their relative order.
    participants.Remove(leader);
    participants.Prepend(leader);
}

// Empties the alliance but does not free it. Unless it is a war, or offers or honorers remain, the
// next Update finds at most one participant and ends it.
void CGXAlliance::DestroyAlliance()
{
    participants.RemoveAll();
    CGXDipRelation::SetFlags();
}

int CGXAlliance::Update(CGXEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_TIMER_DATE_)
        return 0;
    for (auto it = participants.Begin(); !it.IsEnd();) {
        // The successor is fetched before the removal, because the current iterator cannot be
        // relied on afterwards.
        auto next = it.Next();
        if (!diplo::Exists(*it))
            participants.Remove(it);
        it = next;
    }
    // A pending offer or an unanswered honorer keeps an alliance with one participant alive, as
    // either may still bring in a country.
    bool ends = type != kWar && pendingOffers <= 0 && participants.GetSize() <= 1 && honorers.IsEmpty();
    // The alliance still holds on the expiry date itself and ends at the first update after it.
    // Pending offers do not delay expiry, and an alliance that already collapsed above shows no
    // expiry message.
    if (!ends && type != kWar && diplo::Today() > expiryDate) {
        if (LocalPlayer::Country() && participants.Contains(LocalPlayer::Country()->GetCountryID())) {
            std::string others;
            AddCountryNames(others, &participants, LocalPlayer::Country()->GetCountryID(), LocalPlayer::Country()->GetCountryID());
            gMessageHandler.ShowMessage(type == kMilitary ? kMilitaryExpiryMessage : kDynasticExpiryMessage,
                                         LocalPlayer::Country()->GetCountryID(), "", others.c_str());
        }
        ends = true;
    }
    if (!ends)
        return 0;
    PostLocalEvent(new CGXGenericEvent(_CGXEVT_REFRESHWINDOWS_, ALLID));
    // The object outlives this call until the caller acts on kObjDeleteMe. With the list emptied,
    // IsParticipant answers false for every country while SetFlags runs.
    participants.RemoveAll();
    CGXDipRelation::SetFlags();
    return kObjDeleteMe;
}

void CGXAllianceList::Gather()
{
    m_dynastic.clear();
    m_vassal.clear();
    m_military.clear();
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        // A marked entry's object is gone already: never look at it.
        CGXAlliance* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
        if (a && a->type == CGXAlliance::kDynastic)
            m_dynastic.push_back(a);
        else if (a && a->type == CGXAlliance::kVassal)
            m_vassal.push_back(a);
        else if (a && a->type == CGXAlliance::kMilitary)
            m_military.push_back(a);
    }
    // These two stamps are what OfType compares. Removing one alliance and adding another leaves
    // the size equal, but the removal count still differs and forces a new gathering.
    m_gatheredRemovals = m_removals;
    m_gatheredSize = GetSize();
}

int CGXAlliance::ParseParticipantList(CGXParser& parser)
{
    CGXCountryList read;
    const int r = parser.ParseCountryListValues(read);
    for (auto it = read.Begin(); !it.IsEnd(); it = it.Next()) {
        if (*it == 0)
            parser.ParseError("Illegal Tag");
        // Values are appended in file order, which keeps the leader first, and are added to any
        // participants already present.
        participants.Append(*it);
    }
    // The end of the file ends the list like its closing brace.
    return r == 0 ? 0 : -1;
}

int CGXAlliance::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TYPE:
            if (v.type == TOK_DYNASTICALLIANCE)
                type = kDynastic;
            else if (v.type == TOK_MILITARYALLIANCE)
                type = kMilitary;
            else if (v.type == TOK_WAR)
                type = kWar;
            else if (v.type == TOK_VASSALIZATION)
                type = kVassal;
            else
                parser.ParseError("Illegal AllianceType");
            break;
        case TOK_PARTICIPANT:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            if (ParseParticipantList(parser) == -1)
                return -1;
            break;
        case TOK_ID: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            Create(id);
            break;
        }
        case TOK_STARTDATE:
        case TOK_EXPIRYDATE: {
            CDate& d = parser.GetLhs().type == TOK_STARTDATE ? startDate : expiryDate;
            if (v.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_NAME:
            if (v.type == TOK_STRING)
                SetName(v.text);
            break;
        default:
            parser.ParseError("Illegal thingie");
        }
    }
    // The id may stand anywhere in the block, so only after the whole block is it known to be
    // absent and a new one created.
    if (GetID() == NOID)
        Create();
    return r == -1 ? -1 : 0;
}

CLScript* CGXAlliance::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    // Any type other than the three tested below is written as a war. Pending offers and honorers
    // are not written at all.
    CGXTokenType t = TOK_WAR;
    if (type == kVassal)
        t = TOK_VASSALIZATION;
    else if (type == kMilitary)
        t = TOK_MILITARYALLIANCE;
    else if (type == kDynastic)
        t = TOK_DYNASTICALLIANCE;
    list->Append(new CLSymbol(TOK_TYPE, new CLIdentifier(t)));
    if (GetName()[0])
        list->Append(new CLSymbol(TOK_NAME, new CLString(GetName())));
    list->Append(new CLSymbol(TOK_STARTDATE, startDate.GetScript()));
    list->Append(new CLSymbol(TOK_EXPIRYDATE, expiryDate.GetScript()));
    auto* tags = new CLSList;
    for (auto it = participants.Begin(); !it.IsEnd(); it = it.Next())
        tags->Append(new CLIdentifier(CCountryDB::IDToTag(*it)));
    list->Append(new CLSymbol(TOK_PARTICIPANT, tags));
    return list;
}

