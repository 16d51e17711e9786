// Stand-ins for the objects of the world model, the nations, the servers and
// the historical events that the game session, the global state and the
// scenario header work with. Each keeps only what the session's own rules
// read or write, under the name the real part will have; the later parts of
// the game replace them. None of them accepts a saved record it does not
// understand: a block with any statement they do not know is a fatal parse
// error.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/DrawStandIns.h"
#include "world/ObjectList.h"

class CGXParser;
class CLScript;
class CGXEvent;

using CGXCountryID = int32_t;
using CGXCountryList = CList<CGXCountryID>;

// Religion numbers (GXReligionType).
enum GXReligionType : int32_t {
    GXRELIGION_PROTESTANT = 0,
    GXRELIGION_REFORMED = 1,
    GXRELIGION_COUNTERREFORM = 2,
    GXRELIGION_CATHOLIC = 3,
    GXRELIGION_ORTHODOX = 4,
    GXRELIGION_SUNNI = 5,
    GXRELIGION_SHIITE = 6,
    GXRELIGION_PAGAN = 7,
    GXRELIGION_CONFUCIANISM = 8,
    GXRELIGION_BUDDHISM = 9,
    GXRELIGION_HINDUISM = 10,
    GXRELIGION_COUNT = 11,
};

class CProvince;

// ---------------------------------------------------------------- countries

// The relation of one country towards another.
class CGXDipRelation {
public:
    float GetValue() const { return value; }
    static void SetFlags() { ++s_nSetFlags; }
    float value = 0.0f;
    static inline int s_nSetFlags = 0;
};

class CGXCountry : public CGXStaticObject {
public:
    explicit CGXCountry(CGXCountryID id);
    ~CGXCountry() override;

    static constexpr int kSlots = 340;
    static CGXCountry* _pCountry[kSlots];
    static void InitCountryArray();
    // Builds the slot's object by gCountryControl (1: the local player).
    static CGXCountry* ConstructCountry(CGXCountryID id);

    // The rest of a "country" block after its tag; this stand-in knows no
    // statement, so anything but the closing brace is a parse error.
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    virtual void Shutdown() {}
    virtual void MergeAllRebels() {}
    void InitSprites() { ++nInitSprites; }

    CGXCountryID GetCountryID() const { return static_cast<CGXCountryID>(m_ID.number); }
    const char* GetTag() const;
    const char* GetName() const;
    int IsHeiligesReich() const;
    float GetStability() const { return stability; }
    CProvince* GetCapitalProvince() const;

    int32_t religion = GXRELIGION_CATHOLIC;
    int32_t hasMonarch = 0;
    int32_t capitalProvince = -1;
    int32_t major = 0;
    float stability = 0.0f;
    CGXDipRelation relation[kSlots];
    CList<int> ownedProvinces;
    int nInitSprites = 0;
};

// ---------------------------------------------------------------- provinces
// The provinces, their map slots and the object lists are the world
// model's (world/Province.h, world/ObjectList.h).

// ------------------------------------------------------ global state objects

class CGXAlliance : public CGXObj, public CGXDynamicObject {
public:
    void Init(const CDate& today)
    {
        created = today;
    }
    // Stand-in: the alliance record's statements are not known yet.
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() const;
    CGXCountryList participants;
    CDate created;
};

class CGXWar : public CGXObj, public CGXDynamicObject {
public:
    CGXWar();
    ~CGXWar() override;
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() const;
    CDate startDate;
    CGXAlliance* attackers;
    CGXAlliance* defenders;
};

class CGXPeaceOffer : public CGXObj, public CGXDynamicObject {};

// First discoveries (1..17) and first settlements (1..7).
class CGXDiscoveries {
public:
    static constexpr int kCount = 18;
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    int32_t flag[kCount] = {};
};

class CGXEstablishments {
public:
    static constexpr int kCount = 8;
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    int32_t flag[kCount] = {};
};

// How revolts may create a country (one record per slot, "DB/revolt.txt").
class CGXCountryCreationInfo {
public:
    int ParseFields(CGXParser& parser);
    CDate date;
    CDate expiryDate;
    CList<int> minimum;
    CList<int> extra;
    int32_t capital = 0;
    int32_t group = 0;
    int32_t revolt = 1;
    CGXCountryID no = 0;
    char ai[256] = "default.ai";
    int32_t culture = 0;
    char cultureTag[32] = "";
    int32_t religion = 11;
};

// The defenders of the faith, by religion.
class CGXReligion {
public:
    static void SetDefender(int religion, CGXCountryID country);
    static CGXCountryID GetDefender(int religion);
    static void ClearDefenders();
};

// The console's class-wide switches.
class CGXCheats {
public:
    static void AllOff();
    static inline int32_t _isTotalControl = 0, _isNoFogOfWar = 0, _isNoLimits = 0, _isNoNatives = 0,
                          _isNoRevolts = 0, _isNoWar = 0, _isFantasy = 0, _isFreePolicy = 0, _isHandsOff = 0,
                          _isForceYearly = 0;
};

// Technology tables and the counts of countries per technology group.
class CGXTechGroups {
public:
    void Init() { ++nInit; }
    void CalcCounts() { ++nCalcCounts; }
    int nInit = 0;
    int nCalcCounts = 0;
};

// --------------------------------------------------------------- servers

class CGXServer : public CGXStaticObject {
public:
    CGXServer();
    ~CGXServer() override;
};
extern CGXServer* gpServer;

class CGXCombatServer {};
class CGXUnitServer {};
class CGXInvestmentServer {};
class CGXNativeServer {};
class CGXDiplomacyServer {};
class CGXLeaderServer {};

// The historical-event server: the names of the event files read and the
// ids of the events that have happened and that sleep.
class CGXGameEventServer {
public:
    ~CGXGameEventServer();
    int Update(CGXEvent* event);
    CList<char*> files;
    CList<CGXID> history;
    CList<CGXID> sleeping;
    int nUpdates = 0;
};

// Centres of trade; this stand-in holds none (the "cot" records are not
// readable yet) and counts the calls the session makes.
class CGXCOT {
public:
    int32_t province = 0;
};

class CGXCOTCalcProcess {
public:
    static constexpr int kMax = 69;
    ~CGXCOTCalcProcess();
    void AssignProvinceToCOT(int) { ++nAssigned; }
    void CalculateCOT() { ++nCalculate; }
    void MonthlyUpdate() { ++nMonthly; }
    void SetValues() { ++nSetValues; }
    void AddCOT(CGXCOT* cot);
    CGXCOT* cot[kMax] = {};
    int count = 0;
    int nAssigned = 0, nCalculate = 0, nMonthly = 0, nSetValues = 0;
};

// Installs the stand-in readers of the top level ("country", "province",
// "history", "sleepevent") and the identity lookups of provinces and
// countries. Called by the session when it is set up.
void InstallWorldStandIns();

// The provinces (after the country stand-in, which they point to).
#include "world/Province.h"
