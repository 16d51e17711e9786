#include "world/Leader.h"

#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/Script.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/LeaderServer.h"

namespace {

CDate Today() { return gpTimer ? gpTimer->GetDate() : CDate(); }

int AtLeastZero(float v)
{
    const int i = static_cast<int>(v);
    return i < 0 ? 0 : i;
}

}  // namespace

int LeaderCategoryToken(CGXLeaderType type)
{
    switch (type) {
    case GXLEADER_GENERAL:
        return TOK_GENERAL;
    case GXLEADER_ADMIRAL:
        return TOK_ADMIRAL;
    case GXLEADER_CONQUISTADOR:
        return TOK_CONQUISTADOR;
    case GXLEADER_EXPLORER:
        return TOK_EXPLORER;
    case GXLEADER_MONARCH:
        return TOK_MONARCH;
    default:
        return TOK_PRIVATEER;
    }
}

CGXLeader::CGXLeader() { ++_nLeaders; }

CGXLeader::~CGXLeader() { --_nLeaders; }

void CGXLeader::SetCountry(CGXCountry* c)
{
    country = c;
    countryId = c ? c->GetCountryID() : 0;
}

CGXLeader* CGXLeader::GetLeader(const CGXID& id)
{
    return dynamic_cast<CGXLeader*>(CIdentity::GetObjectFromID(id));
}

void CGXLeader::SetLeaderName(const char* text)
{
    std::strncpy(name, text ? text : "", kNameSize - 1);
    name[kNameSize - 1] = '\0';
}

int CGXLeader::GetFire() const { return AtLeastZero(fire + (country ? country->m_pPolicy->GetFireModifier() : 0.0f)); }
int CGXLeader::GetShock() const { return AtLeastZero(shock + (country ? country->m_pPolicy->GetShockModifier() : 0.0f)); }
int CGXLeader::GetSiege() const { return AtLeastZero(siege + (country ? country->m_pPolicy->GetSiegeModifier() : 0.0f)); }

int CGXRandomLeader::GetFire() const { return AtLeastZero(2.0f + (country ? country->m_pPolicy->GetFireModifier() : 0.0f)); }
int CGXRandomLeader::GetShock() const { return AtLeastZero(2.0f + (country ? country->m_pPolicy->GetShockModifier() : 0.0f)); }
int CGXRandomLeader::GetSiege() const { return AtLeastZero(0.0f + (country ? country->m_pPolicy->GetSiegeModifier() : 0.0f)); }

void CGXLeader::Randomize(CGXCountryID id)
{
    rank = 25;
    movement = 2;
    const CGXCountry* c = id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
    fire = shock = 2;
    siege = 0;
    if (c) {
        fire = static_cast<uint8_t>(AtLeastZero(2.0f + c->m_pPolicy->GetFireModifier()));
        shock = static_cast<uint8_t>(AtLeastZero(2.0f + c->m_pPolicy->GetShockModifier()));
        siege = static_cast<uint8_t>(AtLeastZero(0.0f + c->m_pPolicy->GetSiegeModifier()));
    }
    if (leaderType == GXLEADER_CONQUISTADOR || leaderType == GXLEADER_EXPLORER)
        movement = 3;
    if (leaderType == GXLEADER_ADMIRAL || leaderType == GXLEADER_EXPLORER)
        siege = 0;
    startDate = Today();
    deathDate = Today() + CDate(0, 0, 15);
}

void CGXLeader::AppendLeaderScript(CLSList* list) const
{
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
    list->Append(new CLSymbol(TOK_CATEGORY, new CLIdentifier(static_cast<CGXTokenType>(LeaderCategoryToken(leaderType)))));
    if (location != 0)
        list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    if (rank != 0)
        list->Append(new CLSymbol(TOK_RANK, new CLInteger(rank)));
    if (fire != 0)
        list->Append(new CLSymbol(TOK_FIRE, new CLInteger(fire)));
    if (shock != 0)
        list->Append(new CLSymbol(TOK_SHOCK, new CLInteger(shock)));
    if (siege != 0)
        list->Append(new CLSymbol(TOK_SIEGE, new CLInteger(siege)));
    if (movement != 0)
        list->Append(new CLSymbol(TOK_MOVEMENT, new CLInteger(movement)));
    if (dormant)
        list->Append(new CLSymbol(TOK_DORMANT, new CLBool(true)));
    list->Append(new CLSymbol(TOK_STARTDATE, startDate.GetScript()));
    list->Append(new CLSymbol(TOK_DEATHDATE, deathDate.GetScript()));
}

CGXHistoricalLeader::~CGXHistoricalLeader()
{
    // The identity's own teardown clears the table slot of a type-6 id.
    SetLeaderName("deleted");
}

CGXRandomLeader::~CGXRandomLeader() { SetLeaderName("deleted"); }
