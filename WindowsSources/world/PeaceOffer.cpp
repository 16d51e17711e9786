/*
 * Prices a peace offer, works out which provinces and how much cash a side can put into one, and
 * reads and writes the offer as script. CalculateScore turns the terms into score, and IsForced
 * weighs that against value, so the score must be brought up to date first. The arrays provinces
 * and newOwners run in parallel: AddProvince fills both at one index, while the reader fills each
 * from its own block with its own counter and compares the counters once the record ends.
 * GetScript writes the record that ParseFields reads back; score is not part of it.
 */
#include "world/PeaceOffer.h"

#include <cmath>

#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "world/Global.h"
#include "world/Alliance.h"
#include "world/DiplomacyHelpers.h"
#include "world/War.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

// A province under this controller can still change hands: GetPotentialNewOwner gives it to the
// side's country, and GetEligibleProvinces accepts it when it is a national province of the taker.
constexpr CGXCountryID kRebels = 339;

// Treasury rounded down, never below 0.
int Purse(const CGXCountry* c)
{
    // A missing country counts as an empty purse, which brings a whole side's maximum in
    // GetMaxCashFromPeaceSide down to 0.
    if (!c)
        return 0;
    // Floor rounds towards minus infinity, so -0.5 becomes -1 and is then raised to 0.
    const float t = std::floor(c->m_fTreasury);
    return t < 0.0f ? 0 : static_cast<int>(t);
}

}  // namespace

// The country must be set beforehand, as it decides the side. Whoever is not among the attackers
// is given the defenders, without a membership test. With no war the result is also false, but
// alliance and scoreTable keep their old values.
bool CGXPeaceSide::updateSideFromWar(CGXWar* war)
{
    if (!war)
        return false;
    if (war->attackers && war->attackers->IsParticipant(country)) {
        alliance = war->attackers;
        scoreTable = &war->attackerScore;
        return true;
    }
    alliance = war->defenders;
    scoreTable = &war->defenderScore;
    return false;
}

void CGXPeaceOffer::CalculateScore()
{
    int sum = 0;
    for (int i = 0; i < provinceCount && i < kMaxProvinces; ++i) {
        CProvince* p = diplo::Province(provinces[i]);
        if (!p)
            continue;
        // A province still controlled by its owner costs twice as much as an occupied one: with a
        // war value of 3 it adds 12, against 6 when occupied.
        const int v = p->GetWarValue();
        sum += p->controller == p->owner ? 4 * v : 2 * v;
    }
    // Each 25 of cash is worth one point, and the fraction is dropped only after the addition:
    // provinces worth 18 with 240 cash give 27.6, stored as 27.
    score = static_cast<int32_t>(static_cast<float>(sum) + cash / 25.0f);
    if (religion)
        score += 50;
    if (access)
        score += 20;
    if (vassalisation)
        score += 70;
}

bool CGXPeaceOffer::IsForced() const
{
    // Annexation and conversion are never forced, whatever the score says.
    if (annexation || religion)
        return false;
    // A demand costs its score, so value 80 with score 30 just reaches 50 and is forced. Otherwise
    // the score counts in favour: value -10 with score 60 reaches 50 as well.
    return demanding ? value - score >= 50 : value + score >= 50;
}

// Answers who on the side would receive the province: the side's country or the participant that
// occupies it, and 0 when neither rule fits, for instance when a country outside the side has
// occupied it.
CGXCountryID CGXPeaceOffer::GetPotentialNewOwner(const CGXPeaceSide& side, const CProvince& province)
{
    const CGXCountryID controller = diplo::ControllerOf(&province);
    if (side.separate) {
        if (controller == side.country)
            return side.country;
    } else if (side.alliance && controller >= 0 && side.alliance->participants.Contains(controller)) {
        return controller;
    }
    // The null test matters: with neither controller nor owner the two pointers would compare
    // equal and the province would go to the side's country.
    if (province.controller && (province.controller == province.owner || controller == kRebels))
        return side.country;
    return 0;
}

int CGXPeaceOffer::GetMaxCashFromPeaceSide(const CGXPeaceSide& side)
{
    if (side.separate || !side.alliance)
        return Purse(diplo::Country(side.country));
    // A whole side pays equal shares, so the poorest participant sets the share. Purses of 300,
    // 120 and 900 give 120 * 3 = 360. Starting from kMaxSideCash caps each share at 5000; a single
    // country, handled above, has no such cap.
    int smallest = kMaxSideCash;
    int n = 0;
    for (auto it = side.alliance->participants.Begin(); !it.IsEnd(); it = it.Next()) {
        const int purse = Purse(diplo::Country(*it));
        if (purse < smallest)
            smallest = purse;
        ++n;
    }
    return n ? smallest * n : 0;
}

CList<int>* CGXPeaceOffer::GetEligibleProvinces(const CGXPeaceSide& taker, const CGXPeaceSide& giver) const
{
    // Allocated before the checks, so the caller gets a list to free even when the giving country
    // does not exist.
    auto* list = new CList<int>;
    CGXCountry* givingCountry = diplo::Country(giver.country);
    CGXCountry* takingCountry = diplo::Country(taker.country);
    if (!givingCountry)
        return list;
    for (auto it = givingCountry->m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        const int id = *it;
        CProvince* p = diplo::Province(id);
        if (!p || p->HasCapital())
            continue;
        const CGXCountryID controller = diplo::ControllerOf(p);
        bool held = taker.separate || !taker.alliance ? controller == taker.country
                                                      : controller >= 0 && taker.alliance->participants.Contains(controller);
        // A national province of the taker need not be occupied: it also qualifies while the giver
        // or the rebels control it. Control by another country still rules it out.
        if (!held && takingCountry && takingCountry->m_nationalProvinces.Contains(id))
            held = controller == giver.country || controller == kRebels || controller == taker.country;
        if (!held)
            continue;
        // A province may stand in one offer at a time, so those already in this offer or in an
        // unmarked offer of the global list are left out.
        bool listed = false;
        for (int i = 0; i < provinceCount && !listed; ++i)
            listed = provinces[i] == id;
        for (auto o = gGlobal.m_PeaceOfferList.Begin(); !listed && !o.IsEnd(); o = o.Next()) {
            auto* other = dynamic_cast<CGXPeaceOffer*>(*o);
            if (!other || o.IsMarked())
                continue;
            for (int i = 0; i < other->provinceCount && !listed; ++i)
                listed = other->provinces[i] == id;
        }
        if (!listed)
            list->Append(id);
    }
    return list;
}

bool CGXPeaceOffer::AddProvince(int province, CGXCountryID newOwner)
{
    if (provinceCount >= kMaxProvinces)
        return false;
    provinces[provinceCount] = province;
    newOwners[provinceCount] = newOwner;
    ++provinceCount;
    return true;
}

int CGXPeaceOffer::ParseProvinceList(CGXParser& parser)
{
    CList<int> read;
    const int r = parser.ParseListValues(read);
    for (auto it = read.Begin(); !it.IsEnd(); it = it.Next()) {
        // The accepted ids are 1 to 2019, one fewer than the slots in the array.
        if (*it < 1 || *it > 2019)
            parser.ParseError("Illegal province id");
        if (provinceCount >= kMaxProvinces)
            parser.ParseError("Peace : too many provinces");
        provinces[provinceCount++] = *it;
    }
    if (r == -2)
        parser.ParseError("Illegal province id");
    return 0;
}

int CGXPeaceOffer::ParseNewOwners(CGXParser& parser)
{
    CGXCountryList read;
    const int r = parser.ParseCountryListValues(read);
    for (auto it = read.Begin(); !it.IsEnd(); it = it.Next()) {
        if (*it == 0)
            parser.ParseError("Illegal tag");
        // Counted apart from provinceCount, so the two blocks may come in either order in the
        // record.
        if (ownersRead >= kMaxProvinces)
            parser.ParseError("Peace : too many new owners");
        newOwners[ownersRead++] = *it;
    }
    return r == 0 ? 0 : -1;
}

int CGXPeaceOffer::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        // Block and value fields are finished inside the switch and continue the loop; the yes/no
        // fields only pick a flag and break to the shared test below it.
        const int key = parser.GetLhs().type;
        int32_t* flag = nullptr;
        switch (key) {
        case TOK_WAR:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (war.ParseFields(parser) == -1)
                return -1;
            continue;
        case TOK_FROM:
            from = CCountryDB::TagToID(v.text);
            continue;
        case TOK_TO:
            to = CCountryDB::TagToID(v.text);
            continue;
        case TOK_VALUE:
            value = ScriptTextToInt(v.text);
            continue;
        case TOK_NUMBEROFCOLONIES:
            numberOfColonies = ScriptTextToInt(v.text);
            continue;
        case TOK_CASH:
            cash = qln_atof(v.text);
            continue;
        case TOK_PROVINCES:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            ParseProvinceList(parser);
            continue;
        case TOK_NEWOWNERS:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (ParseNewOwners(parser) == -1)
                return -1;
            continue;
        case TOK_DEMANDING: flag = &demanding; break;
        case TOK_SEPERATEFROM: flag = &separateFrom; break;
        case TOK_SEPERATETO: flag = &separateTo; break;
        case TOK_ISBETTER: flag = &isBetter; break;
        case TOK_ANNEXATION: flag = &annexation; break;
        case TOK_RELIGION: flag = &religion; break;
        default:
            // No flag has been chosen here, so the write below relies on ParseError not returning.
            parser.ParseError("Peace : Unexpected field");
        }
        // A "no" writes nothing: the flag keeps what it had, which is 0 in a fresh offer.
        if (v.type == TOK_YES)
            *flag = 1;
        else if (v.type != TOK_NO)
            parser.ParseError("Illegal argument");
    }
    // Every listed province needs its receiver and no receiver is without
    // a province.
    if (ownersRead != provinceCount)
        parser.ParseError("Peace : new owners do not match the provinces");
    return r == -1 ? -1 : 0;
}

CLScript* CGXPeaceOffer::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_WAR, war.GetScript()));
    list->Append(new CLSymbol(TOK_FROM, new CLIdentifier(CCountryDB::IDToTag(from))));
    list->Append(new CLSymbol(TOK_TO, new CLIdentifier(CCountryDB::IDToTag(to))));
    list->Append(new CLSymbol(TOK_CASH, new CLFloat(cash)));
    // Without provinces the three fields are left out. The reader accepts that, since both of its
    // counters then stay at 0 and match.
    if (provinceCount > 0) {
        auto* ids = new CLSList;
        auto* owners = new CLSList;
        for (int i = 0; i < provinceCount && i < kMaxProvinces; ++i) {
            ids->Append(new CLInteger(provinces[i]));
            owners->Append(new CLIdentifier(CCountryDB::IDToTag(newOwners[i])));
        }
        list->Append(new CLSymbol(TOK_PROVINCES, ids));
        list->Append(new CLSymbol(TOK_NEWOWNERS, owners));
        list->Append(new CLSymbol(TOK_NUMBEROFCOLONIES, new CLInteger(numberOfColonies)));
    }
    list->Append(new CLSymbol(TOK_VALUE, new CLInteger(value)));
    list->Append(new CLSymbol(TOK_DEMANDING, new CLBool(demanding != 0)));
    list->Append(new CLSymbol(TOK_SEPERATEFROM, new CLBool(separateFrom != 0)));
    list->Append(new CLSymbol(TOK_SEPERATETO, new CLBool(separateTo != 0)));
    list->Append(new CLSymbol(TOK_ISBETTER, new CLBool(isBetter != 0)));
    list->Append(new CLSymbol(TOK_ANNEXATION, new CLBool(annexation != 0)));
    list->Append(new CLSymbol(TOK_RELIGION, new CLBool(religion != 0)));
    return list;
}
