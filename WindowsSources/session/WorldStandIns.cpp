#include "session/WorldStandIns.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserSeams.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/PlayerStandIns.h"
#include "session/ScenarioInfo.h"
#include "session/SessionSeams.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/Mecenat.h"
#include "world/OwnerAreas.h"
#include "world/TradingPost.h"

CGXCountry* CGXCountry::_pCountry[CGXCountry::kSlots] = {};
CGXServer* gpServer = nullptr;

namespace {

// The block rule for a stand-in that knows no statement at all.
int RefuseEveryStatement(CGXParser& parser, const char* message)
{
    int r = parser.NextBlockStatement();
    if (r == 1)
        parser.ParseError(message);
    return r;
}

CGXID CountryIdOf(CGXCountryID id) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(id)); }

}  // namespace

// ---------------------------------------------------------------- countries

CGXCountry::CGXCountry(CGXCountryID id) : m_pLoans(new CGXObjectList)
{
    StaticID sid = CountryIdOf(id);
    CGXStaticObject::Create(sid);
    m_Technology.SetCountry(this);
    m_BaseVP.country = this;
}

CGXCountry::~CGXCountry()
{
    CGXCountryID id = GetCountryID();
    if (id >= 0 && id < kSlots && _pCountry[id] == this)
        _pCountry[id] = nullptr;
    if (gpPlayer == this)
        gpPlayer = nullptr;
    m_pLoans->DestroyAll();
    delete m_pLoans;
    delete m_pCulture;
    for (auto it = m_Cities.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_Cities.RemoveAll();
    for (auto it = m_TradingPosts.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_TradingPosts.RemoveAll();
    DeleteRulersAndUnits();
}

void CGXCountry::InitCountryArray()
{
    for (CGXCountry*& c : _pCountry)
        c = nullptr;
}

CGXCountry* CGXCountry::ConstructCountry(CGXCountryID id)
{
    if (id < 0 || id >= kSlots)
        return nullptr;
    CGXCountry* c;
    if (CGXCountry* special = ConstructMinorCountry(id, gCountryControl[id])) {
        c = special;
    } else if (gCountryControl[id] == 1) {
        CGXPlayer* p = new CGXPlayer(id);
        gpPlayer = p;
        c = p;
    } else {
        c = new CGXCountry(id);
    }
    _pCountry[id] = c;
    return c;
}

int CGXCountry::ParseFields(CGXParser& parser)
{
    int r;
    bool tableGiven = false;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int key = parser.GetLhs().type;
        if (IsRulerKey(key)) {
            if (ParseRulerOrMission(parser, key, tableGiven) == -1)
                return -1;
            continue;
        }
        if (key == TOK_CITY || key == TOK_TRADINGPOST || key == TOK_OWNEDPROVINCES || key == TOK_CONTROLLEDPROVINCES) {
            if (ParseSettlementField(parser, key) == -1)
                return -1;
            continue;
        }
        switch (key) {
        case TOK_TECHNOLOGY:
        case TOK_RELIGION:
        case TOK_LEDGER:
        case TOK_LOAN:
        case TOK_BASEVP:
        case TOK_ATTRITIONLOSSES:
        case TOK_COMBATLOSSES:
        case TOK_DISBANDLOSSES:
        case TOK_DIPLOMACY:
            break;
        default:
            parser.ParseError("Country : Unexpected field");
        }
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No Left curly");
        int block = 0;
        switch (key) {
        case TOK_TECHNOLOGY:
            block = m_Technology.ParseFields(parser);
            break;
        case TOK_RELIGION:
            block = m_Religion.ParseFields(parser);
            break;
        case TOK_LEDGER:
            block = m_Ledger.ParseFields(parser);
            break;
        case TOK_LOAN: {
            // Owned by the record until it has read itself: a fatal error
            // inside it frees it (and unregisters its id).
            std::unique_ptr<CGXLoan> loan(new CGXLoan(GetID()));
            block = loan->ParseFields(parser);
            m_pLoans->Append(loan.release());
            break;
        }
        case TOK_BASEVP:
            block = m_BaseVP.ParseFields(parser);
            break;
        case TOK_DIPLOMACY:
            block = m_Diplomacy.ParseFields(parser);
            break;
        case TOK_ATTRITIONLOSSES:
            block = m_Losses[GXLOSSES_ATTRITION].ParseFields(parser);
            break;
        case TOK_COMBATLOSSES:
            block = m_Losses[GXLOSSES_COMBAT].ParseFields(parser);
            break;
        default:
            block = m_Losses[GXLOSSES_DISBAND].ParseFields(parser);
            break;
        }
        if (block == -1)
            return -1;
    }
    if (r == 0 && !tableGiven)
        ReadDefaultMonarchTable(*this);
    return r;
}

CLScript* CGXCountry::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(GetTag())));
    list->Append(new CLSymbol(TOK_RELIGION, m_Religion.GetScript()));
    list->Append(new CLSymbol(TOK_TECHNOLOGY, m_Technology.GetScript()));
    list->Append(new CLSymbol(TOK_LEDGER, m_Ledger.GetScript()));
    list->Append(new CLSymbol(TOK_BASEVP, m_BaseVP.GetScript()));
    for (auto it = m_pLoans->Begin(); !it.IsEnd(); it = it.Next())
        if (auto* loan = dynamic_cast<CGXLoan*>(*it))
            list->Append(new CLSymbol(TOK_LOAN, loan->GetScript()));
    list->Append(new CLSymbol(TOK_ATTRITIONLOSSES, m_Losses[GXLOSSES_ATTRITION].GetScript()));
    list->Append(new CLSymbol(TOK_COMBATLOSSES, m_Losses[GXLOSSES_COMBAT].GetScript()));
    list->Append(new CLSymbol(TOK_DISBANDLOSSES, m_Losses[GXLOSSES_DISBAND].GetScript()));
    AppendSettlementScript(list);
    list->Append(new CLSymbol(TOK_DIPLOMACY, m_Diplomacy.GetScript()));
    AppendRulersAndMissions(list);
    return list;
}

int CGXCountry::Update(CGXEvent* event)
{
    if (HandleRulerEvent(event))
        return 0;
    constexpr uint32_t kBaseVpEvent = 379;
    if (event && event->GetType() == kBaseVpEvent) {
        const CGXVpData* vp = static_cast<CGXVpEvent*>(event)->GetData();
        m_BaseVP.Add(vp->source, vp->points);
    }
    // Province rules: the change of control after a battle.
    if (event && event->GetType() == _CGXEVT_PROVCHANGECONTROL_) {
        const int province = static_cast<CGXProvEvent*>(event)->GetData()->province;
        if (CGameMapProvince::Province && CProvince::IsMapProvince(province))
            CProvince::GetProvince(province)->SetController(this);
    }
    // Countries: the accepted cultures change on every machine alike.
    constexpr uint32_t kAddCulture = 285, kRemoveCulture = 286;
    if (event && (event->GetType() == kAddCulture || event->GetType() == kRemoveCulture)) {
        const int32_t culture = static_cast<CGXIntEvent*>(event)->GetData()->value;
        if (event->GetType() == kAddCulture)
            m_pCulture->Add(culture);
        else
            m_pCulture->Remove(culture);
        return 3;
    }
    if (event && event->GetType() == _CGXEVT_TIMER_MONTH_) {
        m_pLoans->Update(event);
        m_Ledger.UpdateMonth();
        m_BaseVP.AddMonthly();
        m_Diplomacy.MonthlyUpdate();
    }
    return 0;
}

const char* CGXCountry::GetTag() const { return CCountryDB::IDToTag(GetCountryID()); }
const char* CGXCountry::GetName() const { return CCountryDB::IDToName(GetCountryID()); }

int CGXCountry::IsHeiligesReich() const
{
    CGXCountryID id = GetCountryID();
    return (id >= 0 && id < kSlots && DBCountries[id].empire > 0) ? 1 : 0;
}

bool CGXCountry::IsOverseas() const
{
    constexpr GXContinent kEurope = 2;
    const CProvince* capital = GetCapitalProvince();
    return capital && capital->continent != kEurope;
}

CProvince* CGXCountry::GetCapitalProvince() const
{
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(capitalProvince))
        return nullptr;
    return CProvince::GetProvince(capitalProvince);
}

// ------------------------------------------------------ global state objects

namespace {

constexpr int kFirstDiscoveryKey = TOK_AMERICA;           // "america" .. "australia" (17)
constexpr int kFirstEstablishmentKey = TOK_COLONYAMERICA; // "colonyamerica" .. "tpjapan" (7)

int ParseFlagRecord(CGXParser& parser, int32_t* flags, int count, int firstKey, const char* message)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        int key = parser.GetLhs().type;
        int index = key - firstKey + 1;
        if (index < 1 || index >= count)
            parser.ParseError(message);
        flags[index] = parser.GetRhs().type == TOK_YES ? 1 : 0;
    }
    return r;
}

CLScript* FlagRecordScript(const int32_t* flags, int count, int firstKey)
{
    auto* list = new CLSList;
    for (int i = 1; i < count; ++i)
        list->Append(new CLSymbol(static_cast<CGXTokenType>(firstKey + i - 1), new CLBool(flags[i] != 0)));
    return list;
}

}  // namespace

int CGXDiscoveries::ParseFields(CGXParser& parser)
{
    return ParseFlagRecord(parser, flag, kCount, kFirstDiscoveryKey, "Discoveries : Unexpected field");
}

CLScript* CGXDiscoveries::GetScript() const { return FlagRecordScript(flag, kCount, kFirstDiscoveryKey); }

int CGXEstablishments::ParseFields(CGXParser& parser)
{
    return ParseFlagRecord(parser, flag, kCount, kFirstEstablishmentKey, "Establishments : Unexpected field");
}

CLScript* CGXEstablishments::GetScript() const { return FlagRecordScript(flag, kCount, kFirstEstablishmentKey); }

int CGXCountryCreationInfo::ParseFields(CGXParser& parser)
{
    culture = 0;
    cultureTag[0] = '\0';
    religion = 11;
    CopyText(ai, sizeof ai, "default.ai");
    revolt = 1;
    static const char* const kGroups[] = {"latin", "orthodox", "muslim", "china", "exotic"};
    static const char* const kReligions[] = {"protestant", "reformed", "counterreform", "catholic",
                                             "orthodox", "sunni", "shiite", "pagan",
                                             "confucianism", "buddhism", "hinduism"};
    for (;;) {
        int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_DATE:
        case TOK_EXPIRYDATE: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            CDate& d = parser.GetLhs().type == TOK_DATE ? date : expiryDate;
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_MINIMUM:
        case TOK_EXTRA:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            parser.ParseListValues(parser.GetLhs().type == TOK_MINIMUM ? minimum : extra);
            break;
        case TOK_CAPITAL:
            capital = ScriptTextToInt(value.text);
            break;
        case TOK_GROUP: {
            int g = -1;
            for (int i = 0; i < 5; ++i)
                if (strcasecmp(value.text, kGroups[i]) == 0)
                    g = i;
            if (g < 0)
                parser.ParseError("Illegal tech group");
            group = g;
            break;
        }
        case TOK_REVOLT:
            revolt = value.type == TOK_YES ? 1 : 0;
            break;
        case TOK_NO:
            no = CCountryDB::TagToID(value.text);
            break;
        case TOK_AI:
            CopyText(ai, sizeof ai, value.text);
            break;
        case TOK_CULTURE:
            // The culture table belongs to the world model; until it exists
            // the tag is kept and the number stays "culture of the capital".
            CopyText(cultureTag, sizeof cultureTag, value.text);
            culture = 0;
            break;
        case TOK_RELIGION:
            for (int i = 0; i < 11; ++i)
                if (strcasecmp(value.text, kReligions[i]) == 0)
                    religion = i;
            break;
        default:
            parser.ParseError("Unknown statement.");
        }
    }
}

void CGXCheats::AllOff()
{
    _isTotalControl = _isNoFogOfWar = _isNoLimits = _isNoNatives = _isNoRevolts = 0;
    _isNoWar = _isFantasy = _isFreePolicy = _isHandsOff = _isForceYearly = 0;
}

// --------------------------------------------------------------- servers

CGXServer::CGXServer()
{
    StaticID id = BASIC_SERVER;
    Create(id);
    gpServer = this;
}

CGXServer::~CGXServer()
{
    if (gpServer == this)
        gpServer = nullptr;
}

CGXGameEventServer::~CGXGameEventServer()
{
    for (auto it = files.Begin(); !it.IsEnd(); it = it.Next())
        delete[] *it;
    files.RemoveAll();
}

int CGXGameEventServer::Update(CGXEvent*)
{
    ++nUpdates;
    return 0;
}

GXCultureType CGXCountry::GetPrimaryCulture() const
{
    if (const GXCultureType primary = m_pCulture->GetPrimary())
        return primary;
    const CProvince* capital = GetCapitalProvince();
    return capital ? capital->culture : 0;
}

bool CGXCountry::IsCultureAccepted(int culture) const
{
    const CProvince* capital = GetCapitalProvince();
    return (capital && capital->culture == culture) || m_AcceptedCultures.Contains(culture) ||
           m_pCulture->IsAccepted(culture);
}

// --------------------------------------------------------- installation

namespace {

int ReadCountryStandIn(CGXParser& parser, int countryId)
{
    CGXCountry* c = CGXCountry::_pCountry[countryId];
    if (!c)
        c = CGXCountry::ConstructCountry(countryId);
    parser.SetObject(c);
    int r = c->ParseFields(parser);
    // A country that the scenario offers for play is a major country.
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    if (r != -1 && header && header->GetNation(countryId))
        c->major = 1;
    c->MergeAllRebels();
    return r == -1 ? -1 : 0;
}

CGXStaticObject* FindCountryStandIn(uint32_t number)
{
    return number < static_cast<uint32_t>(CGXCountry::kSlots) ? CGXCountry::_pCountry[number] : nullptr;
}

CGXStaticObject* FindServerStandIn() { return gpServer; }

}  // namespace

void InstallWorldStandIns()
{
    gParserSeams.ReadCountry = ReadCountryStandIn;
    gParserSeams.ReadCOT = ReadCOTRecord;
    gParserSeams.ReadMecenat = ReadMecenatRecord;
    gParserSeams.ReadMission = CGXCountry::ReadMissionBlock;
    gGameHooks.InitOwnerAreas = CGXOwnerArea::InitAllOwnerAreas;
    gGameHooks.CleanupOwnerAreas = CGXOwnerArea::CleanupAllOwnerAreas;
    InstallProvinceReaders();
    gGameHooks.ReadReligionTable = CGXReligion::InitReligionDB;
    SessionSeams::SetCountryLookup(FindCountryStandIn);
    SessionSeams::SetServerLookup(FindServerStandIn);
    InstallLeaderServerHooks();
}
