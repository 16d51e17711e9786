// CGXGlobal: what belongs to the world as a whole (gGlobal): the start and
// end dates, the emperor, the dutch flag, the alliances, wars and peace
// offers, the records of first discoveries and settlements, the scenario
// header, the host's servers and the per-country revolt creation records.
// It reads and writes the "globaldata" block, which also carries the
// defenders of the faith and the client object's event flags and progress.
#pragma once

#include <cstdint>

#include "session/Date.h"
#include "session/GlobalHelpers.h"
#include "nations/Country.h"
#include "nations/CountryCreationInfo.h"
#include "world/Alliance.h"
#include "world/ObjectList.h"
#include "world/TechnologySet.h"

class CGXParser;
class CLScript;
class CGXEvent;
class CGXScenarioInformation;
class CGXInvestmentServer;
class CGXCombatServer;
class CGXUnitServer;
class CGXLeaderServer;
class CGXDiplomacyServer;
class CGXNativeServer;
class CGXEstablishments;
class CGXDiscoveries;
class CUnitSprite;

// A ';' table of per-period values by country (ReadMax).
class CMaxValues {
public:
    static constexpr int kPeriods = 7;
    struct Row {
        int32_t key = 0;
        float value[CGXCountry::kSlots] = {};
    };
    Row row[kPeriods];
    int rows = 0;
    float Get(CGXCountryID country) const;
};

class CGXGlobal : public CGXTechGroups {
public:
    CGXGlobal();
    virtual ~CGXGlobal();
    CGXGlobal(const CGXGlobal&) = delete;
    CGXGlobal& operator=(const CGXGlobal&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    virtual void Init();
    virtual void DeInit();

    void HandleUpdate();
    // The end of a day on this machine (the date event of the next): the
    // alliances' upkeep.
    void DayEnds(CGXEvent* date);
    void ElectEmperor();
    static bool OccupiedBy(const CGXCountryList& a, const CGXCountryList& b);
    CGXCountry* GetEmperor() const;
    int GetRevoltLocation(CGXCountryID country) const;
    static int GetTimePeriod(int year) { return GetTimePeriodOfYear(year); }
    static int GetTimePeriod();
    static bool ReadMax(const char* table, CMaxValues& maxValues);
    void SetModifier(CGXCountryID, float, float, float) {}
    void InitModifiers() {}
    void ReadRevoltLocations() {}

    // Reads "DB/revolt.txt" into the creation records (part of Init; also
    // usable on its own).
    void ReadRevoltFile(const char* file = "DB/revolt.txt");
    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    // Deletes every alliance, war and peace offer.
    void ClearLists();

    CUnitSprite* m_pUnitSprite = nullptr;
    CDate m_StartDate;
    CDate m_EndDate;
    int32_t m_nEmperor = 3;
    int32_t m_bDutch = 0;
    int32_t m_RevoltLocations[CGXCountry::kSlots][7][14] = {};
    CGXInvestmentServer* m_pInvestmentServer = nullptr;
    CGXCombatServer* m_pCombatServer = nullptr;
    CGXUnitServer* m_pUnitServer = nullptr;
    CGXLeaderServer* m_pLeaderServer = nullptr;
    CGXDiplomacyServer* m_pDiplomacyServer = nullptr;
    CGXNativeServer* m_pNativeServer = nullptr;
    CGXAllianceList m_AllianceList;
    // The day whose alliance upkeep has run (a day ordinal; not saved: a
    // game's start sets its own first day, whose upkeep the saved game had).
    int32_t m_allianceUpkeepDay = -1;
    CGXObjectList m_WarList;
    CGXObjectList m_PeaceOfferList;
    CGXEstablishments* m_pEstablishments = nullptr;
    CGXDiscoveries* m_pDiscoveries = nullptr;
    CGXScenarioInformation* m_pScenarioInfo = nullptr;
    CGXCountryCreationInfo m_CreationInfo[CGXCountry::kSlots];

private:
    char m_szName[256] = {};
};

extern CGXGlobal gGlobal;

// Installs the global state's and the header's readers into the parser's
// top level ("globaldata", "header", "history", "sleepevent").
void InstallGlobalReaders();
