#include "world/Global.h"
#include "nations/CountryCreationInfo.h"
#include "nations/Firsts.h"
#include "military/CombatServer.h"
#include "world/MinorCountries.h"
#include "military/InvestmentServer.h"
#include "world/Cheats.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/ExcelParse.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "foundation/countrydb.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "nations/LocalPlayer.h"
#include "world/Province.h"
#include "session/EventRouting.h"
#include "world/ScenarioInfo.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "nations/Country.h"

CGXGlobal gGlobal;

namespace {

constexpr int kNewEmperorEvent = _CGXEVT_NEW_EMPEROR_;  // 336

// Religion numbers of the defender keys.
struct DefenderKey {
    int key;
    int religion;
};
// Reading order does not matter; writing follows this order.
const DefenderKey kDefenders[] = {
    {TOK_PROTESTANT, GXRELIGION_PROTESTANT}, {TOK_CATHOLIC, GXRELIGION_CATHOLIC},
    {TOK_ORTHODOX, GXRELIGION_ORTHODOX},     {TOK_SUNNI, GXRELIGION_SUNNI},
    {TOK_SHIITE, GXRELIGION_SHIITE},
};

CGXCountry* CountryAt(int id)
{
    return (id >= 0 && id < CGXCountry::kSlots) ? CGXCountry::_pCountry[id] : nullptr;
}

const CDate& ClockDate()
{
    static const CDate zero;
    return gpTimer ? gpTimer->GetDate() : zero;
}

}  // namespace

float CMaxValues::Get(CGXCountryID country) const
{
    int period = CGXGlobal::GetTimePeriod();
    if (country < 0 || country >= CGXCountry::kSlots || period >= rows)
        return 0.0f;
    return row[period].value[country];
}

CGXGlobal::CGXGlobal() = default;

CGXGlobal::~CGXGlobal()
{
    // The creation records from the last slot to the first (second list
    // first), then the peace offers, the wars and the alliances.
    for (int k = CGXCountry::kSlots - 1; k >= 0; --k) {
        m_CreationInfo[k].extra.RemoveAll();
        m_CreationInfo[k].minimum.RemoveAll();
    }
    m_PeaceOfferList.DestroyAll();
    m_WarList.DestroyAll();
    m_AllianceList.DestroyAll();
    delete m_pScenarioInfo;
    delete m_pDiscoveries;
    delete m_pEstablishments;
    delete m_pUnitSprite;
}

void CGXGlobal::SetName(const char* name)
{
    std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
}

void CGXGlobal::ClearLists()
{
    m_PeaceOfferList.DestroyAll();
    m_WarList.DestroyAll();
    m_AllianceList.DestroyAll();
    m_allianceUpkeepDay = -1;
}

int CGXGlobal::GetTimePeriod() { return GetTimePeriodOfYear(ClockDate().year); }

void CGXGlobal::Init()
{
    CGXTechGroups::Init();
    if (!m_pUnitSprite)
        m_pUnitSprite = new CUnitSprite;
    m_pInvestmentServer = nullptr;
    m_pCombatServer = nullptr;
    m_pNativeServer = nullptr;
    delete m_pDiscoveries;
    delete m_pEstablishments;
    delete m_pScenarioInfo;
    m_pDiscoveries = new CGXDiscoveries;
    m_pEstablishments = new CGXEstablishments;
    m_pScenarioInfo = new CGXScenarioInformation;
    ReadRevoltFile();
    m_nEmperor = 3;
    m_bDutch = 0;
}

void CGXGlobal::ReadRevoltFile(const char* file)
{
    CGameMapProvince::EnsureProvinces();
    // The records and the provinces' lists come from the file alone.
    for (CGXCountryCreationInfo& info : m_CreationInfo) {
        info.minimum.RemoveAll();
        info.extra.RemoveAll();
    }
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
        CGameMapProvince::Province[i].revoltCountries.RemoveAll();
    CGXParser parser(file, "r");
    for (;;) {
        int r = parser.ParseSimpleStatement();
        if (r == -1)
            break;
        if (r == 0) {
            // A closing brace at the top of the file has nothing to close:
            // it is consumed and reading goes on.
            parser.ConsumeClosingBrace();
            continue;
        }
        if (r != 1)
            continue;
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No Left Curly");
        int id = CCountryDB::TagToID(parser.GetLhs().text);
        CGXCountryCreationInfo& info = m_CreationInfo[id];
        if (info.ParseFields(parser) == -1)
            break;
        for (auto it = info.minimum.Begin(); !it.IsEnd(); it = it.Next()) {
            if (!CProvince::IsMapProvince(*it))
                parser.ParseError("illegal province id");
            CProvince::GetProvince(*it)->revoltCountries.Append(id);
        }
    }
}

void CGXGlobal::DeInit()
{
    CUnitSprite::ShutDown();
    delete m_pUnitSprite;
    m_pUnitSprite = nullptr;
    if (m_pScenarioInfo) {
        m_pScenarioInfo->Close();
        delete m_pScenarioInfo;
        m_pScenarioInfo = nullptr;
    }
    delete m_pDiscoveries;
    m_pDiscoveries = nullptr;
    delete m_pEstablishments;
    m_pEstablishments = nullptr;
}

int CGXGlobal::Update(CGXEvent* event)
{
    const uint32_t type = event->GetType();
    // A saved game's start is no new month: the game it came from ran this
    // month's rules already (an emperor elected again at the load would draw
    // dice and hand out points the saved game never had). Only the counts,
    // which are not saved, are made again.
    const bool saved = m_pScenarioInfo && m_pScenarioInfo->m_bSaved;
    if (type == _CGXEVT_TIMER_MONTH_ || (type == _CGXEVT_GAME_STARTED_ && !saved))
        HandleUpdate();
    else if (type == _CGXEVT_GAME_STARTED_)
        CalcCounts();
    // The game's first day has no upkeep of alliances (see DayEnds).
    if (type == _CGXEVT_GAME_STARTED_)
        m_allianceUpkeepDay = ClockDate().GetDayOrdinal();
    return 0;
}

// The alliances' upkeep (ending those left with one member and no open
// offer, or expired) runs once at the end of each day after the game's first,
// when the next day's date event is taken: after every event of the day on
// every machine. A frame is no such place: a client takes the events the
// host sent on one day over as many frames as they take to arrive, and an
// alliance ended (and the permanent casus belli counted anew with it)
// between two of them would end before some of the day's deeds on that
// machine alone. Nor may how many frames a machine runs, or whether its
// first frame after a load comes before the first day, decide whether an
// alliance lives into the next day.
void CGXGlobal::DayEnds(CGXEvent* date)
{
    if (ClockDate().GetDayOrdinal() == m_allianceUpkeepDay)
        return;
    m_allianceUpkeepDay = ClockDate().GetDayOrdinal();
    m_AllianceList.Update(date);
}

bool CGXGlobal::OccupiedBy(const CGXCountryList& a, const CGXCountryList& b)
{
    for (auto ia = a.Begin(); !ia.IsEnd(); ia = ia.Next()) {
        CGXCountry* ca = CountryAt(*ia);
        if (!ca)
            continue;
        for (auto ip = ca->m_ownedProvinces.Begin(); !ip.IsEnd(); ip = ip.Next()) {
            CProvince* p = CProvince::IsValidSlot(*ip) ? CProvince::GetProvince(*ip) : nullptr;
            if (!p || !p->controller || p->controller == ca)
                continue;
            CGXCountryID controller = p->controller->GetCountryID();
            if (b.Contains(controller) && CountryAt(controller))
                return true;
        }
    }
    return false;
}

// The host's part of the month runs while the month reaches everybody,
// before the countries take their own month; the other machines apply what
// it decides where its frame stands, after the whole month. So what it
// decides is posted, and the host applies it there too: a war ended here at
// once would be over for every country's month on the host alone.
void CGXGlobal::HandleUpdate()
{
    CalcCounts();
    if (!CGXGame::IsHost() || CGXGame::IsTutorial())
        return;

    m_WarList.Lock();
    for (auto it = m_WarList.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        auto* war = static_cast<CGXWar*>(*it);
        if (war && !it.IsMarked() && war->attackers && war->defenders) {
            CDate limit = war->startDate;
            limit.AddYears(3);
            const bool old = ClockDate() > limit;
            const bool emptySide = war->attackers->participants.IsEmpty() || war->defenders->participants.IsEmpty();
            if ((old || emptySide) && !OccupiedBy(war->attackers->participants, war->defenders->participants) &&
                !OccupiedBy(war->defenders->participants, war->attackers->participants)) {
                // The white peace goes to the local player's country; a host
                // without a local player addresses it to the war's first
                // attacker (or the war's own id when the war has none), so
                // the event always has a receiver.
                CGXID receiver = war->GetID();
                if (LocalPlayer::Country())
                    receiver = LocalPlayer::Country()->GetID();
                else if (!war->attackers->participants.IsEmpty())
                    receiver = CGXID(kIdTypeCountry, static_cast<uint32_t>(*war->attackers->participants.Begin()));
                auto* peace = new CGXWhitePeaceEvent(_CGXEVT_WHITE_PEACE_, receiver);
                peace->GetData()->war = war->GetID();
                PostGlobalEvent(peace);
            }
        }
        it = next;
    }
    m_WarList.Unlock();

    if (!CountryAt(m_nEmperor) && !CGXCheats::_isFantasy)
        ElectEmperor();
}

void CGXGlobal::ElectEmperor()
{
    int best = 0;
    int winner = 3;
    for (int c = 0; c < CGXCountry::kSlots; ++c) {
        CGXCountry* country = CGXCountry::_pCountry[c];
        if (!country)
            continue;
        const bool faith = country->GetReligion() == GXRELIGION_COUNTERREFORM || country->GetReligion() == GXRELIGION_CATHOLIC ||
                           country->IsHeiligesReich();
        CProvince* capital = country->GetCapitalProvince();
        if (!faith || !country->hasMonarch || !capital || capital->continent != 2)
            continue;
        int score = GameRand() % 10;
        for (int m = 0; m < CGXCountry::kSlots; ++m) {
            CGXCountry* member = CGXCountry::_pCountry[m];
            if (!member || !member->IsHeiligesReich())
                continue;
            int v = static_cast<int>(country->m_pDiplomacy->relation[m].GetValue());
            score += (v + 100) * DBCountries[m].empire;
            if (member == country)
                score += 200;
        }
        if (c == 3 || c == 8)
            score += 25;
        if (score > best) {
            best = score;
            winner = c;
        }
    }
    if (!CountryAt(winner))
        return;
    PostGlobalEvent(new CGXGenericEvent(kNewEmperorEvent, CGXID(kIdTypeCountry, static_cast<uint32_t>(winner))));
}

CGXCountry* CGXGlobal::GetEmperor() const { return CountryAt(m_nEmperor); }

int CGXGlobal::GetRevoltLocation(CGXCountryID country) const
{
    if (country < 0 || country >= CGXCountry::kSlots)
        return 0;
    const int r = GameRand();
    CGXCountry* c = CountryAt(country);
    const int s = c ? static_cast<int>(c->GetStability()) : 0;
    int index = r % 9 + s + 3;
    if (index < 0)
        index = 0;
    if (index > 13)
        index = 13;
    return m_RevoltLocations[country][GetTimePeriod()][index];
}

bool CGXGlobal::ReadMax(const char* table, CMaxValues& maxValues)
{
    CExcelParse t(table);
    if (!t.IsOpen())
        return false;
    maxValues.rows = 0;
    t.skip_rows(1);
    t.skip_entries(1);
    int columns[CGXCountry::kSlots];
    int ncolumns = 0;
    char text[256];
    while (t.parse_string(text)) {
        if (strcasecmp(text, "END") == 0)
            break;
        if (ncolumns < CGXCountry::kSlots)
            columns[ncolumns++] = CCountryDB::TagToID(text);
        if (t.LastFieldEndedRow())
            break;
    }
    if (!t.LastFieldEndedRow())
        t.skip_rows(1);
    while (!t.IsEOF() && maxValues.rows < CMaxValues::kPeriods) {
        CMaxValues::Row& row = maxValues.row[maxValues.rows];
        int key = 0;
        if (!t.parse_int(&key) && t.IsEOF())
            break;
        row.key = key;
        for (int col = 0; !t.LastFieldEndedRow(); ++col) {
            int v = 0;
            int more = t.parse_int(&v);
            if (col < ncolumns) {
                float value = static_cast<float>(v) / 100.0f;
                if (columns[col] == 12) {
                    for (float& f : row.value)
                        f = value;
                } else if (columns[col] >= 0 && columns[col] < CGXCountry::kSlots) {
                    row.value[columns[col]] = value;
                }
            }
            if (!more)
                break;
        }
        ++maxValues.rows;
    }
    return true;
}

// ------------------------------------------------------------ globaldata

int CGXGlobal::ParseFields(CGXParser& parser)
{
    CGXCheats::_isFantasy = 0;
    bool endRead = false;
    for (;;) {
        int r = parser.NextBlockStatement();
        // A game that ends before it starts is over at its first day.
        if (r == 0 && endRead && m_StartDate > m_EndDate)
            parser.ParseError("globaldata : enddate before startdate");
        if (r != 1)
            return r;
        const CToken& key = parser.GetLhs();
        const CToken& v = parser.GetRhs();
        const bool brace = v.type == TOK_LBRACE;
        switch (key.type) {
        case TOK_STARTDATE:
            if (!brace)
                parser.ParseError("No Left Curly");
            if (m_StartDate.ParseFields(parser) == -1)
                return -1;
            SessionHooks::SetDateTickBase(m_StartDate, gpTimer ? gpTimer->m_nTicksPerDay : 0);
            if (gpTimer)
                gpTimer->SetDate(m_StartDate);
            break;
        case TOK_ENDDATE:
            if (!brace)
                parser.ParseError("No Left Curly");
            if (m_EndDate.ParseFields(parser) == -1)
                return -1;
            endRead = true;
            break;
        case TOK_NAME:
            if (v.type == TOK_STRING)
                SetName(v.text);
            break;
        case TOK_DESC:
            if (strcasecmp(v.text, "fantasy") == 0)
                CGXCheats::_isFantasy = 1;
            break;
        case TOK_EMPEROR:
            m_nEmperor = CCountryDB::TagToID(v.text);
            break;
        case TOK_DUTCH:
            if (v.type == TOK_YES)
                m_bDutch = 1;
            else if (v.type == TOK_NO)
                m_bDutch = 0;
            else
                parser.ParseError("Illegal Argument");
            break;
        case TOK_CATHOLIC:
        case TOK_PROTESTANT:
        case TOK_ORTHODOX:
        case TOK_SUNNI:
        case TOK_SHIITE:
            for (const DefenderKey& d : kDefenders)
                if (d.key == key.type)
                    CGXReligion::SetDefender(d.religion, CCountryDB::TagToID(v.text));
            break;
        case TOK_FLAGS: {
            CList<int> flags;
            if (!brace || parser.ParseListValues(flags) != 0)
                parser.ParseError("Global flags - No left curly brace");
            for (auto it = flags.Begin(); !it.IsEnd(); it = it.Next())
                if (gpClient && *it >= 0 && *it < CGXClient::kFlags)
                    gpClient->m_EventFlags[*it] = 1;
            break;
        }
        case TOK_PROGRESS: {
            CList<float> values;
            if (!brace || parser.ParseListValues(values) != 0)
                parser.ParseError("Global progress - No left curly brace");
            int i = 0;
            for (auto it = values.Begin(); !it.IsEnd() && i < CGXClient::kFlags; it = it.Next(), ++i) {
                float value = *it > 101.0f ? 101.0f : *it;
                if (gpClient)
                    gpClient->m_Progress[i] = value;
            }
            break;
        }
        case TOK_DISCOVERIES:
            if (!brace)
                parser.ParseError("No Left Curly");
            if (!m_pDiscoveries)
                m_pDiscoveries = new CGXDiscoveries;
            if (m_pDiscoveries->ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_ESTABLISHMENTS:
            if (!brace)
                parser.ParseError("No Left Curly");
            if (!m_pEstablishments)
                m_pEstablishments = new CGXEstablishments;
            if (m_pEstablishments->ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_ALLIANCE: {
            if (!brace)
                parser.ParseError("No Left Curly");
            auto* alliance = new CGXAlliance;
            alliance->Create();
            alliance->Init();
            m_AllianceList.Append(alliance);
            if (alliance->ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_WAR: {
            if (!brace)
                parser.ParseError("No Left Curly");
            auto* war = new CGXWar;
            war->Create();
            m_WarList.Append(war);
            if (war->ParseFields(parser) == -1)
                return -1;
            break;
        }
        default:
            parser.ParseError("Globals : Unexpected field");
        }
    }
}

CLScript* CGXGlobal::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_STARTDATE, ClockDate().GetScript()));
    list->Append(new CLSymbol(TOK_ENDDATE, m_EndDate.GetScript()));
    list->Append(new CLSymbol(TOK_NAME, new CLString(m_szName)));
    list->Append(new CLSymbol(TOK_DESC, new CLString(CGXCheats::_isFantasy ? "fantasy" : CGXGame::_Version.text)));
    list->Append(new CLSymbol(TOK_EMPEROR, new CLID(kIdTypeCountry, static_cast<uint32_t>(m_nEmperor))));
    CGXDiscoveries noDiscoveries;
    CGXEstablishments noEstablishments;
    list->Append(new CLSymbol(TOK_DISCOVERIES, (m_pDiscoveries ? m_pDiscoveries : &noDiscoveries)->GetScript()));
    list->Append(
        new CLSymbol(TOK_ESTABLISHMENTS, (m_pEstablishments ? m_pEstablishments : &noEstablishments)->GetScript()));
    for (auto it = m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        list->Append(new CLSymbol(TOK_ALLIANCE, static_cast<CGXAlliance*>(*it)->GetScript()));
    for (auto it = m_WarList.Begin(); !it.IsEnd(); it = it.Next())
        list->Append(new CLSymbol(TOK_WAR, static_cast<CGXWar*>(*it)->GetScript()));
    if (gpClient) {
        auto* flags = new CLSList;
        for (int f = 0; f < CGXClient::kFlags; ++f)
            if (gpClient->GetEventFlag(f))
                flags->Append(new CLInteger(f));
        if (flags->GetSize() > 0)
            list->Append(new CLSymbol(TOK_FLAGS, flags));
        else
            CLScript::Release(flags);
    }
    auto* progress = new CLSList;
    for (int i = 0; i < CGXClient::kFlags; ++i)
        progress->Append(new CLFloat(gpClient ? gpClient->m_Progress[i] : 0.0f));
    list->Append(new CLSymbol(TOK_PROGRESS, progress));
    list->Append(new CLSymbol(TOK_DUTCH, new CLBool(m_bDutch != 0)));
    for (const DefenderKey& d : kDefenders) {
        CGXCountryID defender = CGXReligion::GetDefender(d.religion);
        if (defender != 0)
            list->Append(new CLSymbol(static_cast<CGXTokenType>(d.key),
                                      new CLID(kIdTypeCountry, static_cast<uint32_t>(defender))));
    }
    return list;
}

// ------------------------------------------------------------ readers

namespace {

int ReadGlobalData(CGXParser& parser) { return gGlobal.ParseFields(parser); }

int ReadHeader(CGXParser& parser)
{
    if (gGlobal.m_pScenarioInfo) {
        gGlobal.m_pScenarioInfo->Close();
        delete gGlobal.m_pScenarioInfo;
    }
    gGlobal.m_pScenarioInfo = new CGXScenarioInformation;
    return gGlobal.m_pScenarioInfo->ParseFields(parser);
}

}  // namespace

void InstallGlobalReaders()
{
    gParserHooks.ReadGlobalData = ReadGlobalData;
    gParserHooks.ReadHeader = ReadHeader;
}
